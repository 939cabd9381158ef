// SPDX-License-Identifier: GPL-2.0-or-later
// The filter panel built from the filter table: it shows a remembered choice as it was made, a
// preset fills in the controls it stands for, and showing a choice is no change of the user's.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QSignalSpy>
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "airport_data/data_file_error.h"
#include "airports_window/filter_panel.h"
#include "import/filter_table.h"
#include "import/filters/presets.h"
#include "import/import_choice.h"
#include "import/import_options.h"
#include "import/sources/apt_dat/apt_dat_import.h"

namespace quorvel::airports {
namespace {

const std::vector<std::string> kBase = {"--apt-dat", "apt.dat", "--output", "out.txt"};

importer::ImportOptions Parsed(std::vector<std::string> args) {
  auto parsed = importer::ParseImportOptions(args);
  if (const auto* error = std::get_if<importer::CommandLineError>(&parsed)) {
    ADD_FAILURE() << "refused: " << error->message;
    return {};
  }
  return std::get<importer::ImportOptions>(parsed);
}

// The options of a choice with the panel's filters.
importer::ImportOptions OptionsOf(const FilterPanel& panel) {
  importer::ImportChoice choice;
  choice.sources.push_back({&importer::AptDatSource(), PathFromText("apt.dat")});
  choice.output = PathFromText("out.txt");
  choice.filters = panel.Values();
  return Parsed(choice.Arguments());
}

// The filters with their types sorted: the panel gives the types in the order it lists them.
importer::Filters Sorted(importer::Filters filters) {
  std::sort(filters.types.begin(), filters.types.end());
  return filters;
}

struct ShownCase {
  const char* name;
  std::vector<std::string> args;  // after kBase
};

void PrintTo(const ShownCase& c, std::ostream* out) {
  *out << c.name;
}

class FilterPanelShowTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(FilterPanelShowTest, ShowsAChoiceAsItWasMade) {
  FilterPanel panel([] { return std::nullopt; });
  QSignalSpy changed(&panel, &FilterPanel::Changed);
  std::vector<std::string> args = kBase;
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const importer::ImportOptions options = Parsed(args);
  panel.Show(options);
  EXPECT_EQ(changed.count(), 0);
  const importer::ImportOptions shown = OptionsOf(panel);
  EXPECT_EQ(Sorted(shown.filters), Sorted(options.filters));
  EXPECT_EQ(shown.preset, options.preset);
  EXPECT_EQ(shown.excludeList, options.excludeList);
  EXPECT_NE(shown.filters, Parsed(kBase).filters) << "the case shows nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Choices, FilterPanelShowTest,
    ::testing::Values(
        ShownCase{"TypesAndCountries",
                  {"--types", "small_airport,heliport", "--country", "GB, Côte d'Ivoire"}},
        ShownCase{"ExcludedCountries", {"--exclude-country", "US,CAN"}},
        ShownCase{"RunwayAndSurface", {"--min-runway-ft", "2500", "--hard-only"}},
        ShownCase{"Ticks", {"--with-parking", "--towered-only"}},
        ShownCase{"AddOnOnly", {"--add-on-only"}},
        ShownCase{"ExcludeList", {"--exclude-list", "Zürich 東京/flown.txt", "--with-parking"}},
        ShownCase{"DistanceBand", {"--near", "EGLL", "--min-nm", "150", "--max-nm", "400"}},
        ShownCase{"PresetWithItsFilters", {"--preset", "jet"}},
        ShownCase{"PresetUndoneInPart",
                  {"--preset", "heavy", "--any-surface", "--types", "medium_airport"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Choosing a preset shows what it stands for, and the choice is then that preset's.
TEST(FilterPanelPresetTest, ChoosingAPresetFillsItsControls) {
  for (const importer::Preset& preset : importer::Presets()) {
    SCOPED_TRACE(preset.name);
    FilterPanel panel([] { return std::nullopt; });
    QSignalSpy changed(&panel, &FilterPanel::Changed);
    auto* box = panel.findChild<QComboBox*>(QStringLiteral("presetBox"));
    ASSERT_NE(box, nullptr);
    const int index = box->findData(QString::fromStdString(preset.name));
    ASSERT_GT(index, 0);
    box->setCurrentIndex(index);
    emit box->activated(index);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(panel.findChild<QDoubleSpinBox*>(QStringLiteral("minRunwayBox"))->value(),
              preset.minRunwayFt);
    EXPECT_EQ(panel.findChild<QComboBox*>(QStringLiteral("surfaceBox"))->currentIndex(),
              preset.hardOnly ? 1 : 0);
    EXPECT_EQ(
        Sorted(OptionsOf(panel).filters),
        Sorted(Parsed({"--apt-dat", "apt.dat", "--output", "out.txt", "--preset", preset.name})
                   .filters));
  }
}

// Distances are measured from a place: without one their boxes are off and give nothing.
TEST(FilterPanelPresetTest, DistancesNeedAPlace) {
  FilterPanel panel([] { return std::nullopt; });
  auto* maxNm = panel.findChild<QDoubleSpinBox*>(QStringLiteral("maxNmBox"));
  ASSERT_NE(maxNm, nullptr);
  EXPECT_FALSE(maxNm->isEnabled());
  maxNm->setValue(300);
  EXPECT_EQ(panel.Values().count("--max-nm"), 0U);
  panel.SetNear(QStringLiteral("EGLL"));
  EXPECT_TRUE(maxNm->isEnabled());
  EXPECT_EQ(panel.Values().at("--max-nm"), "300");
}

}  // namespace
}  // namespace quorvel::airports
