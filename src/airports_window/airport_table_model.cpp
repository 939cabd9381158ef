// SPDX-License-Identifier: GPL-2.0-or-later
// The table of the airports that pass.
#include "airports_window/airport_table_model.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "import/airport_selection.h"
#include "window_common/shown_text.h"

namespace quorvel::airports {

namespace {

double LongestRunwayFt(const importer::Airport& airport) {
  double longest = 0;
  for (const auto& runway : airport.runways) {
    if (runway.kind != importer::RunwayKind::Helipad && runway.lengthFt) {
      longest = std::max(longest, *runway.lengthFt);
    }
  }
  return longest;
}

}  // namespace

AirportTableModel::AirportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void AirportTableModel::SetSelection(const importer::AirportSelection* selection) {
  beginResetModel();
  if (selection != m_selection) {
    m_longestRunwayFt.clear();
    if (selection != nullptr) {
      m_longestRunwayFt.reserve(selection->airports().size());
      for (const auto& airport : selection->airports()) {
        m_longestRunwayFt.push_back(LongestRunwayFt(airport));
      }
    }
  }
  m_selection = selection;
  m_rows.clear();
  if (selection != nullptr) {
    const auto& written = selection->written();
    m_rows.reserve(selection->writtenCount());
    for (std::uint32_t i = 0; i < written.size(); ++i) {
      if (written[i] != 0) {
        m_rows.push_back(i);
      }
    }
  }
  SortRows();
  endResetModel();
}

int AirportTableModel::AirportIndex(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < m_rows.size()
             ? static_cast<int>(m_rows[static_cast<std::size_t>(row)])
             : -1;
}

int AirportTableModel::RowOf(int airportIndex) const {
  const auto it = std::find(m_rows.begin(), m_rows.end(), static_cast<std::uint32_t>(airportIndex));
  return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

int AirportTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int AirportTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant AirportTableModel::data(const QModelIndex& index, int role) const {
  const int airportIndex = AirportIndex(index.row());
  if (m_selection == nullptr || airportIndex < 0) {
    return {};
  }
  const auto i = static_cast<std::size_t>(airportIndex);
  const importer::Airport& airport = m_selection->airports()[i];
  if (role == Qt::TextAlignmentRole) {
    return index.column() >= LongestRunway ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) {
    return {};
  }
  const QLocale locale;
  switch (index.column()) {
    case Code:
      return DecodeWindows1252(airport.code);
    case Name:
      return DecodeWindows1252(airport.name);
    case Country:
      return DecodeWindows1252(airport.countryName.empty() ? airport.countryCode
                                                           : airport.countryName);
    case LongestRunway:
      return m_longestRunwayFt[i] > 0
                 ? locale.toString(static_cast<qlonglong>(std::lround(m_longestRunwayFt[i])))
                 : QString();
    case Distance:
      if (const auto nm = m_selection->DistanceNm(i)) {
        return locale.toString(*nm, 'f', 0);
      }
      return QString();
    default:
      return {};
  }
}

QVariant AirportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (section) {
    case Code:
      return tr("Code");
    case Name:
      return tr("Name");
    case Country:
      return tr("Country");
    case LongestRunway:
      return tr("Longest runway (ft)");
    case Distance:
      return tr("Distance (NM)");
    default:
      return {};
  }
}

void AirportTableModel::sort(int column, Qt::SortOrder order) {
  emit layoutAboutToBeChanged();
  m_sortColumn = column;
  m_sortOrder = order;
  SortRows();
  emit layoutChanged();
}

void AirportTableModel::SortRows() {
  if (m_selection == nullptr) {
    return;
  }
  const auto& airports = m_selection->airports();
  auto key = [&](std::uint32_t a, std::uint32_t b) -> int {
    const importer::Airport& left = airports[a];
    const importer::Airport& right = airports[b];
    switch (m_sortColumn) {
      case Name:
        return left.name.compare(right.name);
      case Country:
        return left.countryName.compare(right.countryName);
      case LongestRunway:
        return (m_longestRunwayFt[a] > m_longestRunwayFt[b]) -
               (m_longestRunwayFt[a] < m_longestRunwayFt[b]);
      case Distance: {
        const double da = m_selection->DistanceNm(a).value_or(0);
        const double db = m_selection->DistanceNm(b).value_or(0);
        return (da > db) - (da < db);
      }
      default:
        return 0;
    }
  };
  const bool ascending = m_sortOrder == Qt::AscendingOrder;
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](std::uint32_t a, std::uint32_t b) {
    int order = key(a, b);
    if (order == 0) {
      order = airports[a].code.compare(airports[b].code);
    }
    return ascending ? order < 0 : order > 0;
  });
}

}  // namespace quorvel::airports
