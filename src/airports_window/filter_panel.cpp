// SPDX-License-Identifier: GPL-2.0-or-later
// The filter panel: one control per row of the filter table, built, read and shown by its kind.
#include "airports_window/filter_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "airport_data/data_file_error.h"
#include "import/airport/countries.h"
#include "import/base/number_field.h"
#include "import/filter_table.h"
#include "import/filters/airport_types.h"
#include "import/filters/presets.h"
#include "import/import_options.h"
#include "window_common/shown_text.h"

namespace quorvel::airports {
namespace {

using importer::FilterControl;
using importer::FilterRow;

// Each type-list item keeps the type's own word under this role, apart from its translated label.
// Values and Show read and match that word.
constexpr int kTypeRole = Qt::UserRole;

// The table's English words, in the window's translation context.
QString Tr(std::string_view text) {
  // translate needs a NUL-terminated string, which a string_view need not be, so the text is
  // copied into a std::string first.
  return QCoreApplication::translate("AirportsWindow", std::string(text).c_str());
}

// A completer for a comma-separated list: it completes the entry being typed.
class ListCompleter : public QCompleter {
 public:
  // Matches the typed text anywhere in a word and ignores case, so part of a country's name is
  // enough.
  ListCompleter(const QStringList& words, QObject* parent) : QCompleter(words, parent) {
    setCaseSensitivity(Qt::CaseInsensitive);
    setFilterMode(Qt::MatchContains);
  }

  // Only the entry after the last comma is matched. For "France, ger" the completer searches
  // "ger"; text with no comma is matched whole.
  QStringList splitPath(const QString& path) const override {
    return {path.section(QLatin1Char(','), -1).trimmed()};
  }

  // A chosen word replaces only the entry being typed and keeps the ones before it. For example,
  // "France, ger" with "Germany" chosen gives "France," + " " + "Germany" = "France, Germany".
  QString pathFromIndex(const QModelIndex& index) const override {
    const QString chosen = QCompleter::pathFromIndex(index);
    auto* edit = qobject_cast<QLineEdit*>(widget());
    if (edit == nullptr) {
      return chosen;
    }
    const QString text = edit->text();
    const int comma = text.lastIndexOf(QLatin1Char(','));
    return comma < 0 ? chosen : text.left(comma + 1) + QLatin1Char(' ') + chosen;
  }
};

// Returns the completer's words: one per country, sorted without regard to case.
QStringList CountryWords() {
  QStringList words;
  for (const auto& country : importer::IsoCountries()) {
    // A name holding a comma would be split by the list: such a country is given by its code.
    const QString name = FromUtf8(country.name);
    words << (name.contains(QLatin1Char(',')) ? FromUtf8(country.alpha2) : name);
  }
  words.sort(Qt::CaseInsensitive);
  return words;
}

// The entries of a comma-separated list, without blanks around them, joined as the command line
// takes them; nothing for an empty list.
std::optional<std::string> ListValue(const QString& text) {
  // For example, " France , ,Spain " gives "France,Spain". SkipEmptyParts drops only empty pieces,
  // so the blank " " piece is dropped by the trimmed check.
  QStringList items;
  for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    if (!item.trimmed().isEmpty()) {
      items << item.trimmed();
    }
  }
  if (items.isEmpty()) {
    return std::nullopt;
  }
  return ToUtf8(items.join(QLatin1Char(',')));
}

// Undoes ListValue's joining for display: "FR,DE" is shown as "FR, DE".
QString ShownList(const std::string& value) {
  return FromUtf8(value).split(QLatin1Char(',')).join(QStringLiteral(", "));
}

// A missing or unparsable value becomes 0, which a number box shows as its zero text when its row
// has one.
double NumberIn(const std::optional<std::string>& value) {
  if (!value) {
    return 0;
  }
  return importer::ParseNumber(*value).value_or(0);
}

}  // namespace

// m_controls gets one entry per filter-table row, in table order, including rows that get no
// widget (nullptr). Values relies on this to reach the row after a surface control.
// EnableDistances runs last, so the distance boxes start disabled until a place is typed.
FilterPanel::FilterPanel(std::function<std::optional<std::filesystem::path>()> chooseFile,
                         QWidget* parent)
    : QGroupBox(tr("Filters"), parent), m_chooseFile(std::move(chooseFile)) {
  auto* form = new QFormLayout(this);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  for (const FilterRow& row : importer::FilterRows()) {
    m_controls.push_back({&row, MakeControl(row, form)});
  }
  EnableDistances();
}

// Builds the row's widget, adds it to the form, and returns the widget whose value is read. It
// returns nullptr for an unlabelled surface row.
QWidget* FilterPanel::MakeControl(const FilterRow& row, QFormLayout* form) {
  const QString label = Tr(row.label);
  QWidget* control = nullptr;
  switch (row.control) {
    case FilterControl::Preset: {
      m_preset = new QComboBox;
      m_preset->addItem(tr("None"));
      for (const auto& preset : importer::Presets()) {
        m_preset->addItem(FromUtf8(preset.name) + QStringLiteral(" — ") + FromUtf8(preset.aircraft),
                          FromUtf8(preset.name));
      }
      // activated fires only on the user's choice, not on setCurrentIndex, so Show setting the
      // preset does not apply it again.
      connect(m_preset, &QComboBox::activated, this, &FilterPanel::PresetChosen);
      // It fills in other filters: it comes first.
      form->insertRow(0, label, m_preset);
      control = m_preset;
      break;
    }
    case FilterControl::TypeList:
      control = MakeTypeList();
      form->addRow(label, control);
      break;
    case FilterControl::CountryList:
    case FilterControl::Place: {
      auto* edit = new QLineEdit;
      edit->setPlaceholderText(Tr(row.placeholder));
      if (row.control == FilterControl::CountryList) {
        edit->setCompleter(new ListCompleter(CountryWords(), edit));
      } else {
        m_near = edit;
        connect(edit, &QLineEdit::textChanged, this, &FilterPanel::EnableDistances);
      }
      connect(edit, &QLineEdit::textChanged, this, &FilterPanel::ControlChanged);
      form->addRow(label, edit);
      control = edit;
      break;
    }
    case FilterControl::Number:
      control = MakeNumber(row);
      form->addRow(label, control);
      break;
    case FilterControl::Distance: {
      QDoubleSpinBox* box = MakeNumber(row);
      m_distances.push_back(box);
      // The first distance row starts the band, the next one ends it: "from … to …".
      if (!row.label.empty() || m_distances.size() == 1) {
        auto* band = new QWidget;
        auto* layout = new QHBoxLayout(band);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(tr("from")));
        layout->addWidget(box, 1);
        form->addRow(label, band);
      } else {
        // Being laid out in its band made the first box a child of that band, so its parent widget
        // is the band.
        auto* band = m_distances.front()->parentWidget();
        auto* layout = qobject_cast<QHBoxLayout*>(band->layout());
        layout->addWidget(new QLabel(tr("to")));
        layout->addWidget(box, 1);
      }
      control = box;
      break;
    }
    case FilterControl::Surface: {
      if (row.label.empty()) {
        // This row keeps an entry with no widget. Values sends this row's option when a preset is
        // chosen and "Any surface" is picked.
        return nullptr;  // the other option of the surface control before it
      }
      auto* surface = new QComboBox;
      surface->addItem(tr("Any surface"));
      surface->addItem(tr("Hard surface only"));
      connect(surface, &QComboBox::currentIndexChanged, this, &FilterPanel::ControlChanged);
      form->addRow(label, surface);
      control = surface;
      break;
    }
    case FilterControl::Flag: {
      auto* tick = new QCheckBox(label);
      connect(tick, &QCheckBox::toggled, this, &FilterPanel::ControlChanged);
      form->addRow(QString(), tick);
      control = tick;
      break;
    }
    case FilterControl::File:
      control = MakeExcludeList(row, form);
      break;
  }
  // The control is non-null here, since only the surface case returns nullptr, and it does so
  // before this point.
  if (control->objectName().isEmpty()) {  // a file's widgets are named by MakeExcludeList
    control->setObjectName(FromUtf8(row.objectName));
  }
  if (!row.accessibleName.empty()) {
    control->setAccessibleName(Tr(row.accessibleName));
  }
  return control;
}

QWidget* FilterPanel::MakeTypeList() {
  auto* types = new QListWidget;
  for (const auto& type : importer::AirportTypes()) {
    auto* item = new QListWidgetItem(Tr(type.label), types);
    item->setData(kTypeRole, FromUtf8(type.type));
    item->setCheckState(Qt::Unchecked);
  }
  // Sized for every row plus one, so all types show without scrolling when rows share one height.
  types->setMaximumHeight(types->sizeHintForRow(0) * (types->count() + 1));
  types->setToolTip(tr("None ticked: every type"));
  connect(types, &QListWidget::itemChanged, this, &FilterPanel::ControlChanged);
  return types;
}

// The path can only change through Choose or Clear, because the edit is read-only. Either way
// textChanged emits Changed. The edit is returned as the control to read.
QWidget* FilterPanel::MakeExcludeList(const FilterRow& row, QFormLayout* form) {
  auto* line = new QHBoxLayout;
  auto* edit = new QLineEdit;
  edit->setReadOnly(true);
  edit->setPlaceholderText(Tr(row.placeholder));
  line->addWidget(edit, 1);
  auto* choose = new QPushButton(tr("C&hoose…"));
  const QString stem = FromUtf8(row.objectName);
  edit->setObjectName(stem + QStringLiteral("Edit"));
  choose->setObjectName(stem + QStringLiteral("Button"));
  connect(choose, &QPushButton::clicked, this, [this, edit] {
    // A cancelled choice returns nullopt, leaving the current path as it was.
    if (const auto path = m_chooseFile()) {
      edit->setText(PathToQString(*path));
    }
  });
  line->addWidget(choose);
  auto* clear = new QPushButton(tr("Clear"));
  clear->setObjectName(stem + QStringLiteral("Clear"));
  connect(clear, &QPushButton::clicked, edit, &QLineEdit::clear);
  line->addWidget(clear);
  connect(edit, &QLineEdit::textChanged, this, &FilterPanel::ControlChanged);
  form->addRow(Tr(row.label), line);
  return edit;
}

// Whole numbers from 0 to the row's maximum. At 0 the box shows the row's zero text, if any, in
// place of the number.
QDoubleSpinBox* FilterPanel::MakeNumber(const FilterRow& row) {
  auto* box = new QDoubleSpinBox;
  box->setDecimals(0);
  box->setRange(0, row.maximum);
  box->setSingleStep(row.step);
  box->setSuffix(QStringLiteral(" ") + Tr(row.unit));
  if (!row.zeroText.empty()) {
    box->setSpecialValueText(Tr(row.zeroText));
  }
  connect(box, &QDoubleSpinBox::valueChanged, this, &FilterPanel::ControlChanged);
  return box;
}

// Builds the option-to-value map. Rows that give no value are left out. Whether a preset is chosen
// and whether a place is given are worked out once, then passed to each row.
FilterValues FilterPanel::Values() const {
  FilterValues values;
  const bool preset = m_preset != nullptr && !m_preset->currentData().toString().isEmpty();
  const bool nearGiven = m_near != nullptr && !m_near->text().trimmed().isEmpty();
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    const Control& control = m_controls[i];
    if (control.widget == nullptr) {
      continue;
    }
    if (control.row->control == FilterControl::Surface) {
      // One control, two options: hard only, or any surface where a preset would ask for hard.
      const bool hard = static_cast<QComboBox*>(control.widget)->currentIndex() == 1;
      if (hard) {
        values.emplace(control.row->option, std::string());
      } else if (preset && i + 1 < m_controls.size() && m_controls[i + 1].widget == nullptr) {
        values.emplace(m_controls[i + 1].row->option, std::string());
      }
      continue;
    }
    if (auto value = ValueOf(control, preset, nearGiven)) {
      values.emplace(control.row->option, std::move(*value));
    }
  }
  return values;
}

// nullopt means the option is left out of the values.
std::optional<std::string> FilterPanel::ValueOf(const Control& control, bool preset,
                                                bool nearGiven) const {
  switch (control.row->control) {
    case FilterControl::Preset: {
      const QString name = m_preset->currentData().toString();
      return name.isEmpty() ? std::nullopt : std::optional<std::string>(ToUtf8(name));
    }
    case FilterControl::TypeList: {
      const auto* types = static_cast<QListWidget*>(control.widget);
      std::string ticked;
      std::string every;
      for (int i = 0; i < types->count(); ++i) {
        const std::string type = ToUtf8(types->item(i)->data(kTypeRole).toString());
        every += (every.empty() ? "" : ",") + type;
        if (types->item(i)->checkState() == Qt::Checked) {
          ticked += (ticked.empty() ? "" : ",") + type;
        }
      }
      // No type ticked means every type, which a preset's own list would narrow again.
      if (ticked.empty() && preset) {
        return every;
      }
      return ticked.empty() ? std::nullopt : std::optional<std::string>(ticked);
    }
    case FilterControl::CountryList:
      return ListValue(static_cast<QLineEdit*>(control.widget)->text());
    case FilterControl::Place: {
      const QString place = static_cast<QLineEdit*>(control.widget)->text().trimmed();
      return place.isEmpty() ? std::nullopt : std::optional<std::string>(ToUtf8(place));
    }
    case FilterControl::File: {
      const QString file = static_cast<QLineEdit*>(control.widget)->text();
      return file.isEmpty() ? std::nullopt
                            : std::optional<std::string>(PathText(PathFromQString(file)));
    }
    case FilterControl::Number:
    case FilterControl::Distance: {
      const double value = static_cast<QDoubleSpinBox*>(control.widget)->value();
      // A Number counts above 0, and also at 0 when a preset is chosen, so a 0 the user set is
      // sent. A Distance counts only above 0 and only while a place is given.
      const bool given = control.row->control == FilterControl::Number ? value > 0 || preset
                                                                       : nearGiven && value > 0;
      return given ? std::optional<std::string>(importer::ShortestNumberText(value)) : std::nullopt;
    }
    case FilterControl::Flag:
      return static_cast<QCheckBox*>(control.widget)->isChecked()
                 ? std::optional<std::string>(std::string())
                 : std::nullopt;
    case FilterControl::Surface:
      break;
  }
  return std::nullopt;
}

// m_showing keeps ControlChanged from emitting for Show's own changes. EnableDistances runs again
// at the end for the place just shown.
void FilterPanel::Show(const importer::ImportOptions& options) {
  m_showing = true;
  for (const Control& control : m_controls) {
    if (control.widget != nullptr) {
      ShowValue(control, control.row->give(options));
    }
  }
  m_showing = false;
  EnableDistances();
}

void FilterPanel::ShowValue(const Control& control, const std::optional<std::string>& value) {
  switch (control.row->control) {
    case FilterControl::Preset:
      // An unknown name gives findData -1, which max turns into index 0, "None".
      m_preset->setCurrentIndex(value ? std::max(0, m_preset->findData(FromUtf8(*value))) : 0);
      break;
    case FilterControl::TypeList: {
      auto* types = static_cast<QListWidget*>(control.widget);
      // Ticks exactly the types named in the value, and unticks every type when there is no value.
      const QStringList wanted = value ? FromUtf8(*value).split(QLatin1Char(',')) : QStringList();
      for (int i = 0; i < types->count(); ++i) {
        const bool on = wanted.contains(types->item(i)->data(kTypeRole).toString());
        types->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
      }
      break;
    }
    case FilterControl::CountryList:
      static_cast<QLineEdit*>(control.widget)->setText(value ? ShownList(*value) : QString());
      break;
    case FilterControl::Place:
      static_cast<QLineEdit*>(control.widget)->setText(value ? FromUtf8(*value) : QString());
      break;
    case FilterControl::File:
      static_cast<QLineEdit*>(control.widget)
          ->setText(value ? PathToQString(PathFromText(*value)) : QString());
      break;
    case FilterControl::Number:
    case FilterControl::Distance:
      static_cast<QDoubleSpinBox*>(control.widget)->setValue(NumberIn(value));
      break;
    case FilterControl::Surface:
      // Any value, including an empty one, selects "Hard surface only".
      static_cast<QComboBox*>(control.widget)->setCurrentIndex(value ? 1 : 0);
      break;
    case FilterControl::Flag:
      static_cast<QCheckBox*>(control.widget)->setChecked(value.has_value());
      break;
  }
}

// setText fires textChanged, so the distance boxes and Changed follow the new place.
void FilterPanel::SetNear(const QString& place) {
  if (m_near != nullptr) {
    m_near->setText(place);
  }
}

void FilterPanel::PresetChosen() {
  // Only the type-list, number and surface controls show the preset's values; the other controls
  // keep what the user set. Changed is emitted once at the end, also when "None" is chosen.
  const importer::Preset* preset = importer::FindPreset(ToUtf8(m_preset->currentData().toString()));
  if (preset != nullptr) {
    // The controls the preset fills in show its values, which the user may then change.
    importer::ImportOptions filled;
    importer::ApplyPreset(*preset, {}, filled.filters);
    m_showing = true;
    for (const Control& control : m_controls) {
      const auto kind = control.row->control;
      if (control.widget != nullptr &&
          (kind == FilterControl::TypeList || kind == FilterControl::Number ||
           kind == FilterControl::Surface)) {
        ShowValue(control, control.row->give(filled));
      }
    }
    m_showing = false;
  }
  ControlChanged();
}

// Every control change passes through here, so Changed is the panel's single notice and stays
// silent while Show or PresetChosen fills the controls.
void FilterPanel::ControlChanged() {
  if (!m_showing) {
    emit Changed();
  }
}

// The distance boxes are enabled only while the place has non-blank text.
void FilterPanel::EnableDistances() {
  const bool nearGiven = m_near != nullptr && !m_near->text().trimmed().isEmpty();
  for (QDoubleSpinBox* box : m_distances) {
    box->setEnabled(nearGiven);
  }
}

}  // namespace quorvel::airports
