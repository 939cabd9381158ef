// SPDX-License-Identifier: GPL-2.0-or-later
// The airports that pass the filters as a table: code, name, country, longest runway and distance
// from the centre, sorted by any column.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

namespace quorvel::importer {
class AirportSelection;
}

namespace quorvel::airports {

class AirportTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Code, Name, Country, LongestRunway, Distance, ColumnCount };

  explicit AirportTableModel(QObject* parent = nullptr);

  // Shows the written airports of `selection` (null: none). The selection must outlive the model
  // or be replaced first.
  void SetSelection(const importer::AirportSelection* selection);
  // The index into the selection's airports of a row.
  int AirportIndex(int row) const;
  // The row of an airport, or -1 where it is not listed.
  int RowOf(int airportIndex) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  void SortRows();

  const importer::AirportSelection* m_selection = nullptr;
  std::vector<std::uint32_t> m_rows;      // airport indices, in the shown order
  std::vector<double> m_longestRunwayFt;  // per airport, of the selection's airports
  int m_sortColumn = Code;
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

}  // namespace quorvel::airports
