// SPDX-License-Identifier: GPL-2.0-or-later
// The airports window's filters: a control for each row of the filter table, which reads and
// shows a choice's filters.
#pragma once

#include <QGroupBox>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QListWidget;

namespace quorvel::importer {
struct FilterRow;
struct ImportOptions;
}  // namespace quorvel::importer

namespace quorvel::airports {

// Filters by option, as ImportChoice::filters holds them.
using FilterValues = std::map<std::string, std::string, std::less<>>;

class FilterPanel : public QGroupBox {
  Q_OBJECT

 public:
  // `chooseFile` asks the user for a file (the exclude list); nothing when the user cancels.
  explicit FilterPanel(std::function<std::optional<std::filesystem::path>()> chooseFile,
                       QWidget* parent = nullptr);

  // The filters as the controls hold them. With a preset, the types, runway and surface are
  // given as shown, so that they win over the preset's; no type ticked then gives every type.
  FilterValues Values() const;
  // Shows what `options` hold, each row as it gives it back; Changed() is not emitted.
  void Show(const importer::ImportOptions& options);
  // Measures distances from `place` (an airport code, or "LAT,LON").
  void SetNear(const QString& place);

 signals:
  void Changed();

 private:
  struct Control {
    const importer::FilterRow* row;
    QWidget* widget;
  };

  QWidget* MakeControl(const importer::FilterRow& row, QFormLayout* form);
  QWidget* MakeTypeList();
  QWidget* MakeExcludeList(const importer::FilterRow& row, QFormLayout* form);
  QDoubleSpinBox* MakeNumber(const importer::FilterRow& row);
  void ShowValue(const Control& control, const std::optional<std::string>& value);
  std::optional<std::string> ValueOf(const Control& control, bool preset, bool nearGiven) const;
  void PresetChosen();
  void ControlChanged();
  void EnableDistances();

  std::function<std::optional<std::filesystem::path>()> m_chooseFile;
  std::vector<Control> m_controls;
  QComboBox* m_preset = nullptr;
  QLineEdit* m_near = nullptr;
  std::vector<QDoubleSpinBox*> m_distances;
  bool m_showing = false;
};

}  // namespace quorvel::airports
