// SPDX-License-Identifier: GPL-2.0-or-later
// airports_window_timing: the airports window, off screen, against random-quorvel-import on the
// same sources: a filter change on about 40,000 airports until the count and the map show it;
// reading the FlightGear apt.dat and a generated 300 MB X-Plane installation, from adding the
// source to the count shown, against a whole run of the tool; the memory held once they are read
// against the tool's peak; and the longest stall of the window's event loop during a read.
// Prints medians and ratios. QUORVEL_BENCH_SCALE (0 to 1) makes the generated installation that
// fraction of its size, for a quick check.
// Off screen unless QT_QPA_PLATFORM names another platform (xcb under Xvfb).
// Usage: airports_window_timing [RUNS]
//        airports_window_timing --fresh REPORT_FILE OPTION PATH...  (one read in a process of its
//        own, internal)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "airports_window/airports_services.h"
#include "airports_window/airports_window.h"
#include "bench_folder.h"
#include "bench_installation.h"
#include "import/find_simulators/find_simulators.h"
#include "import/sources/source.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using quorvel::airports::AirportsWindow;

// A source as the command line gives it: the option and its path.
struct Source {
  std::string option;
  fs::path path;
};
using Sources = std::vector<Source>;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double ProcessorMilliseconds(const rusage& usage) {
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double SelfProcessorMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return ProcessorMilliseconds(usage);
}

// The processor time of the calling thread: what the window's own work took, which other
// processes on a busy machine do not inflate.
double ThreadProcessorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
  if (values.empty()) {
    return std::nan("");
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Max(const std::vector<double>& values) {
  return values.empty() ? std::nan("") : *std::max_element(values.begin(), values.end());
}

// A value of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 where there is none.
long StatusKib(const char* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(name) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) {
      return std::atol(line.c_str() + prefix.size());
    }
  }
  return -1;
}

fs::path SharedData() {
  if (const char* dir = std::getenv("QUORVEL_SHARED_DATA")) {
    return dir;
  }
  return fs::path(QUORVEL_SOURCE_DIR).parent_path() / "shared" / "data";
}

// One run of a program: wall clock, processor time and peak resident memory of the child.
struct ChildRun {
  int status = -1;  // exit status, -1 when it did not end normally
  double wallMs = 0;
  double processorMs = 0;
  long peakKib = 0;
};

// Runs `program` with `arguments`, its output and errors sent to /dev/null, and waits for it.
ChildRun RunChild(const fs::path& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.wallMs = Milliseconds(Clock::now() - start);
  run.processorMs = ProcessorMilliseconds(usage);
  run.peakKib = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A whole run of the import tool on `sources`, writing `output`.
ChildRun RunTool(const Sources& sources, const fs::path& output) {
  std::vector<std::string> arguments;
  for (const auto& source : sources) {
    arguments.insert(arguments.end(), {source.option, source.path.string()});
  }
  arguments.insert(arguments.end(), {"--output", output.string()});
  ChildRun run = RunChild(QUORVEL_IMPORT_TOOL, arguments);
  // 3: written, with an input left out.
  if (run.status != 0 && run.status != 3) {
    std::fprintf(stderr, "airports_window_timing: random-quorvel-import failed (status %d)\n",
                 run.status);
    std::exit(1);
  }
  return run;
}

// Dialogs that give the queued paths as the chosen sources and count the errors shown.
class QueuedDialogs final : public quorvel::airports::AirportsDialogs {
 public:
  std::optional<fs::path> ChooseSource(QWidget*, const quorvel::importer::SourceKind&) override {
    if (paths.empty()) {
      return std::nullopt;
    }
    fs::path next = paths.front();
    paths.pop_front();
    return next;
  }
  std::optional<fs::path> ChooseExcludeList(QWidget*) override { return std::nullopt; }
  std::optional<fs::path> ChooseSaveFile(QWidget*) override { return std::nullopt; }
  void ShowError(QWidget*, const QString& title, const QString& message) override {
    std::fprintf(stderr, "airports_window_timing: %s: %s\n", qPrintable(title),
                 qPrintable(message));
    ++errors;
  }
  void ShowText(QWidget*, const QString&, const QString&, const QString&) override {}

  std::deque<fs::path> paths;
  int errors = 0;
};

// What one read in the window took.
struct WindowRead {
  double wallMs = 0;
  double processorMs = 0;       // of the whole process: the window's thread and the reading thread
  double windowThreadMs = 0;    // of the window's thread alone
  double longestGapMs = 0;      // between two firings of a 10 ms timer, during the read
  double longestGapBusyMs = 0;  // the window's thread's processor time within that gap
  std::size_t read = 0;
  std::size_t written = 0;
};

// Counts the paint events of one widget.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
    }
    return false;
  }
};

// The airports window as the program shows it, with its own settings file, no simulators found
// and dialogs that choose the sources given.
class BenchAirportsWindow {
 public:
  explicit BenchAirportsWindow(const fs::path& folder)
      : m_settings(QString::fromStdString((folder / "settings.ini").string()),
                   QSettings::IniFormat) {
    m_settings.clear();
    quorvel::airports::AirportsServices services;
    services.dialogs = &m_dialogs;
    services.settings = &m_settings;
    services.findSimulators = [] { return quorvel::importer::SimulatorReport{}; };
    services.dataFile = folder / "fs10 Airports.txt";
    services.importTool = QUORVEL_IMPORT_TOOL;
    m_window = std::make_unique<AirportsWindow>(std::move(services));
    m_window->show();
    QApplication::processEvents();
    m_count = Child<QLabel>("countLabel");
    m_map = Child<QWidget>("airportMap");
  }

  AirportsWindow& window() { return *m_window; }
  QLabel& count() { return *m_count; }
  QWidget& map() { return *m_map; }
  int errors() const { return m_dialogs.errors; }

  template <typename T>
  T* Child(const char* name) {
    T* child = m_window->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
      std::fprintf(stderr, "airports_window_timing: the window has no %s\n", name);
      std::exit(1);
    }
    return child;
  }

  // Adds each source through "Add…", clicks "Read again" at once (the window would otherwise
  // wait 250 ms for more ticks before it reads) and waits until the count is shown, painted.
  // A 10 ms timer fires throughout; its longest gap is the longest stall of the event loop.
  WindowRead Read(const Sources& sources) {
    WindowRead result;
    PaintCounter mapPaints(*m_map);
    int paintsAtEnd = 0;
    QEventLoop loop;
    const auto ended = QObject::connect(m_window.get(), &AirportsWindow::ReadEnded, &loop, [&] {
      paintsAtEnd = mapPaints.paints;
      loop.quit();
    });
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(10);
    auto lastTick = Clock::now();
    double lastTickBusy = ThreadProcessorMilliseconds();
    const auto noteGap = [&] {
      const auto now = Clock::now();
      const double busy = ThreadProcessorMilliseconds();
      if (Milliseconds(now - lastTick) > result.longestGapMs) {
        result.longestGapMs = Milliseconds(now - lastTick);
        result.longestGapBusyMs = busy - lastTickBusy;
      }
      lastTick = now;
      lastTickBusy = busy;
    };
    QObject::connect(&ticks, &QTimer::timeout, noteGap);

    const double processorStart = SelfProcessorMilliseconds();
    const double windowThreadStart = ThreadProcessorMilliseconds();
    const auto start = Clock::now();
    lastTick = start;
    lastTickBusy = ThreadProcessorMilliseconds();
    ticks.start();
    for (const auto& source : sources) {
      m_dialogs.paths.push_back(source.path);
      Child<QAction>(("add" + source.option).c_str())->trigger();
    }
    Child<QPushButton>("readButton")->click();
    loop.exec();
    // The count and the map painted, as the user sees them.
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(5000);
    while (mapPaints.paints == paintsAtEnd && guard.isActive()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    noteGap();
    result.wallMs = Milliseconds(lastTick - start);
    result.processorMs = SelfProcessorMilliseconds() - processorStart;
    result.windowThreadMs = ThreadProcessorMilliseconds() - windowThreadStart;
    ticks.stop();
    QObject::disconnect(ended);
    result.read = m_window->readCount();
    result.written = m_window->writtenCount();
    if (m_dialogs.errors > 0 || result.read == 0 || !guard.isActive() ||
        !m_count->text().contains(QStringLiteral("airports will be written"))) {
      std::fprintf(stderr, "airports_window_timing: the read did not end in a count: %s\n",
                   qPrintable(m_count->text()));
      std::exit(1);
    }
    return result;
  }

 private:
  QueuedDialogs m_dialogs;
  QSettings m_settings;
  std::unique_ptr<AirportsWindow> m_window;
  QLabel* m_count = nullptr;
  QWidget* m_map = nullptr;
};

// One filter change: from the control changed to the count updated (the window's recount done)
// and the map painted anew, through the window's own event loop, in milliseconds.
struct ChangeTime {
  double recountMs = 0;
  double shownMs = 0;
  double busyMs = 0;  // the window's thread's processor time until shown
};

ChangeTime TimeFilterChange(BenchAirportsWindow& bench, PaintCounter& mapPaints,
                            const std::function<void()>& change) {
  bool recounted = false;
  int paintsAtRecount = 0;
  ChangeTime time;
  const double busyStart = ThreadProcessorMilliseconds();
  const auto start = Clock::now();
  const auto connection = QObject::connect(&bench.window(), &AirportsWindow::Recounted, [&] {
    recounted = true;
    paintsAtRecount = mapPaints.paints;
    time.recountMs = Milliseconds(Clock::now() - start);
  });
  // Wakes the wait below should the map never be painted.
  QTimer guard;
  guard.setSingleShot(true);
  guard.start(5000);
  change();
  while ((!recounted || mapPaints.paints == paintsAtRecount) && guard.isActive()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  time.shownMs = Milliseconds(Clock::now() - start);
  time.busyMs = ThreadProcessorMilliseconds() - busyStart;
  QObject::disconnect(connection);
  if (!guard.isActive()) {
    std::fprintf(stderr, "airports_window_timing: no recount or no map painted after a change\n");
    std::exit(1);
  }
  return time;
}

// A filter change made back and forth: the two states and a name.
struct FilterCase {
  const char* name;
  std::function<void()> setUp;
  std::function<void(bool)> change;
};

struct ChangeFigures {
  std::string name;
  double medianRecountMs = 0;  // the count updated
  double medianMs = 0;         // and the map painted
  double maxMs = 0;
  double maxBusyMs = 0;              // the window's thread's processor time in the slowest change
  std::size_t fewest = 0, most = 0;  // airports written in the two states
};

std::vector<ChangeFigures> TimeFilterChanges(BenchAirportsWindow& bench, int changes) {
  auto* near = bench.Child<QLineEdit>("nearEdit");
  auto* minNm = bench.Child<QDoubleSpinBox>("minNmBox");
  auto* maxNm = bench.Child<QDoubleSpinBox>("maxNmBox");
  auto* types = bench.Child<QListWidget>("typeList");
  auto* preset = bench.Child<QComboBox>("presetBox");
  auto* surface = bench.Child<QComboBox>("surfaceBox");
  auto* minRunway = bench.Child<QDoubleSpinBox>("minRunwayBox");
  const auto choosePreset = [preset](int index) {
    preset->setCurrentIndex(index);
    emit preset->activated(index);
  };
  const auto clearAll = [=] {
    near->clear();
    minNm->setValue(0);
    maxNm->setValue(0);
    choosePreset(0);
    minRunway->setValue(0);
    for (int i = 0; i < types->count(); ++i) {
      types->item(i)->setCheckState(Qt::Unchecked);
    }
    surface->setCurrentIndex(0);
  };
  const std::vector<FilterCase> cases = {
      {"Near: EGLL <-> KJFK (up to 300 NM)",
       [=] {
         clearAll();
         maxNm->setValue(300);
         near->setText(QStringLiteral("EGLL"));
       },
       [=](bool on) { near->setText(on ? QStringLiteral("KJFK") : QStringLiteral("EGLL")); }},
      {"max NM from EGLL: 300 <-> 1,000",
       [=] {
         clearAll();
         near->setText(QStringLiteral("EGLL"));
         maxNm->setValue(300);
       },
       [=](bool on) { maxNm->setValue(on ? 1000 : 300); }},
      {"type ticked: large airports <-> none", [=] { clearAll(); },
       [=](bool on) { types->item(0)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }},
      {"preset: ga <-> jet",
       [=] {
         clearAll();
         choosePreset(1);
       },
       [=](bool on) { choosePreset(on ? 3 : 1); }},
      {"surface: any (all pass) <-> hard only", [=] { clearAll(); },
       [=](bool on) { surface->setCurrentIndex(on ? 1 : 0); }},
  };
  PaintCounter mapPaints(bench.map());
  std::vector<ChangeFigures> figures;
  for (const auto& filterCase : cases) {
    TimeFilterChange(bench, mapPaints, filterCase.setUp);
    ChangeFigures figure{filterCase.name};
    figure.fewest = bench.window().writtenCount();
    figure.most = figure.fewest;
    std::vector<double> recounts, times, busy;
    for (int i = 0; i < changes; ++i) {
      const ChangeTime time =
          TimeFilterChange(bench, mapPaints, [&] { filterCase.change(i % 2 == 0); });
      recounts.push_back(time.recountMs);
      times.push_back(time.shownMs);
      busy.push_back(time.busyMs);
      figure.fewest = std::min(figure.fewest, bench.window().writtenCount());
      figure.most = std::max(figure.most, bench.window().writtenCount());
    }
    figure.medianRecountMs = Median(recounts);
    figure.medianMs = Median(times);
    figure.maxMs = Max(times);
    figure.maxBusyMs = busy[static_cast<std::size_t>(std::max_element(times.begin(), times.end()) -
                                                     times.begin())];
    figures.push_back(figure);
  }
  return figures;
}

// In a process of its own, as after the program's start: one window reads `sources`; what the read
// took, and the resident memory before it, once the count is shown and at its peak, go to
// `report`.
int ReadInFreshWindow(const fs::path& report, const Sources& sources) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  int argc = 1;
  char name[] = "airports_window_timing";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  quorvel::bench::BenchFolder folder("quorvel-airports-window-timing");
  BenchAirportsWindow bench(folder.path());
  const long emptyKib = StatusKib("VmRSS");
  const WindowRead read = bench.Read(sources);
  std::ofstream(report) << emptyKib << " " << StatusKib("VmRSS") << " " << StatusKib("VmHWM") << " "
                        << read.read << " " << read.wallMs << " " << read.processorMs << " "
                        << read.longestGapMs << " " << read.longestGapBusyMs << " "
                        << read.windowThreadMs << "\n";
  return 0;
}

// What the first read of a window in a process of its own gave.
struct FreshRead {
  long emptyKib = 0, heldKib = 0, peakKib = 0;
  WindowRead read;
};

FreshRead RunFreshWindow(const Sources& sources, const fs::path& folder) {
  const fs::path report = folder / "fresh.txt";
  std::vector<std::string> arguments{"--fresh", report.string()};
  for (const auto& source : sources) {
    arguments.insert(arguments.end(), {source.option, source.path.string()});
  }
  const ChildRun child = RunChild("/proc/self/exe", arguments);
  std::ifstream in(report);
  FreshRead fresh;
  if (child.status != 0 ||
      !(in >> fresh.emptyKib >> fresh.heldKib >> fresh.peakKib >> fresh.read.read >>
        fresh.read.wallMs >> fresh.read.processorMs >> fresh.read.longestGapMs >>
        fresh.read.longestGapBusyMs >> fresh.read.windowThreadMs)) {
    std::fprintf(stderr, "airports_window_timing: the window in a process of its own failed\n");
    std::exit(1);
  }
  return fresh;
}

struct MemoryFigures {
  long emptyKib = 0, heldKib = 0, windowPeakKib = 0, toolPeakKib = 0;
  std::size_t airports = 0;
};

MemoryFigures MeasureMemory(const Sources& sources, const fs::path& folder, int runs) {
  std::vector<double> empty, held, windowPeak, toolPeak;
  MemoryFigures figures;
  for (int run = 0; run < runs; ++run) {
    const FreshRead fresh = RunFreshWindow(sources, folder);
    figures.airports = fresh.read.read;
    empty.push_back(static_cast<double>(fresh.emptyKib));
    held.push_back(static_cast<double>(fresh.heldKib));
    windowPeak.push_back(static_cast<double>(fresh.peakKib));
    toolPeak.push_back(static_cast<double>(RunTool(sources, folder / "memory.txt").peakKib));
  }
  figures.emptyKib = std::lround(Median(empty));
  figures.heldKib = std::lround(Median(held));
  figures.windowPeakKib = std::lround(Median(windowPeak));
  figures.toolPeakKib = std::lround(Median(toolPeak));
  return figures;
}

// Medians of one way of reading: wall clock and processor time, and every run's wall clock.
struct ReadTimes {
  double wallMs = 0, processorMs = 0, windowThreadMs = 0;
  std::vector<double> runs;
  std::vector<double> processor;
  std::vector<double> windowThread;

  void Add(double wall, double cpu, double window = 0) {
    runs.push_back(wall);
    processor.push_back(cpu);
    windowThread.push_back(window);
    wallMs = Median(runs);
    processorMs = Median(processor);
    windowThreadMs = Median(windowThread);
  }
};

struct ReadFigures {
  std::string name;
  std::size_t airports = 0;
  ReadTimes first;  // a window's first read, in a process of its own
  ReadTimes again;  // a window's read in a process that has read before
  ReadTimes tool;
  std::vector<double> gaps;  // each read's longest gap
  double longestGapBusyMs = 0;
};

// Reads `sources` in a new window in a process of its own, in a new window of this process (which
// has read before) and with the tool, in turn, `runs` times each.
ReadFigures MeasureRead(const char* name, const Sources& sources, const fs::path& folder,
                        int runs) {
  ReadFigures figures;
  figures.name = name;
  const auto noteGap = [&](const WindowRead& read) {
    if (figures.gaps.empty() || read.longestGapMs > Max(figures.gaps)) {
      figures.longestGapBusyMs = read.longestGapBusyMs;
    }
    figures.gaps.push_back(read.longestGapMs);
  };
  for (int run = 0; run < runs; ++run) {
    const FreshRead fresh = RunFreshWindow(sources, folder);
    figures.first.Add(fresh.read.wallMs, fresh.read.processorMs, fresh.read.windowThreadMs);
    noteGap(fresh.read);
    {
      BenchAirportsWindow bench(folder);
      const WindowRead read = bench.Read(sources);
      figures.again.Add(read.wallMs, read.processorMs, read.windowThreadMs);
      noteGap(read);
      figures.airports = read.read;
    }
    const ChildRun toolRun = RunTool(sources, folder / "read.txt");
    figures.tool.Add(toolRun.wallMs, toolRun.processorMs);
  }
  return figures;
}

double MiB(long kib) {
  return static_cast<double>(kib) / 1024.0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc >= 3 && std::strcmp(argv[1], "--fresh") == 0) {
    Sources sources;
    for (int i = 3; i + 1 < argc; i += 2) {
      sources.push_back({argv[i], argv[i + 1]});
    }
    return ReadInFreshWindow(argv[2], sources);
  }
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);

  const fs::path shared = SharedData();
  const Source flightGear{"--apt-dat", shared / "flightgear" / "apt.dat.gz"};
  const Source ourAirports{"--ourairports", shared / "ourairports"};
  if (!fs::exists(flightGear.path) || !fs::exists(ourAirports.path / "airports.csv")) {
    std::fprintf(stderr,
                 "airports_window_timing: no FlightGear apt.dat.gz or OurAirports data under %s "
                 "(set QUORVEL_SHARED_DATA)\n",
                 shared.string().c_str());
    return 1;
  }
  quorvel::bench::BenchFolder folder("quorvel-airports-window-timing");
  // The shared apt.dat and ground networks laid out as FlightGear's data folder, for --flightgear.
  const fs::path flightGearRoot = folder.path() / "flightgear";
  fs::create_directories(flightGearRoot / "Airports");
  fs::create_symlink(flightGear.path, flightGearRoot / "Airports" / "apt.dat.gz");
  if (fs::exists(shared / "flightgear" / "Scenery")) {
    fs::create_directory_symlink(shared / "flightgear" / "Scenery", flightGearRoot / "Scenery");
  }
  std::printf("Generating the X-Plane installations...\n");
  std::fflush(stdout);
  // The FlightGear airports (34,032) and about 6,100 more that FlightGear lacks, a tenth of the
  // generated global airports and the packs' new ones, with OurAirports giving types and
  // countries: about 40,000 airports, as two simulators and open data give them.
  const quorvel::bench::BenchInstallation extra(0.1 * quorvel::bench::BenchScale(), false);
  const quorvel::bench::BenchInstallation installation(quorvel::bench::BenchScale(), false);
  const Sources forty{ourAirports, {"--x-plane", extra.xPlane()}, {"--flightgear", flightGearRoot}};
  const Source xPlane{"--x-plane", installation.xPlane()};
  // The 300 MB just written go to the disk now, not while the reads below are timed.
  sync();

  std::printf("Reading (%d runs each, window and tool in turn)...\n", runs);
  std::fflush(stdout);
  const std::vector<ReadFigures> reads = {
      MeasureRead("FlightGear apt.dat.gz", {flightGear}, folder.path(), runs),
      MeasureRead("X-Plane installation (generated)", {xPlane}, folder.path(), runs),
  };

  std::printf("Memory (%d runs each)...\n", runs);
  std::fflush(stdout);
  const MemoryFigures memory = MeasureMemory(forty, folder.path(), runs);

  std::printf("Filter changes...\n");
  std::fflush(stdout);
  BenchAirportsWindow bench(folder.path());
  const WindowRead fortyRead = bench.Read(forty);
  const int changeCount = std::max(11, 4 * runs + 1);
  const std::vector<ChangeFigures> changes = TimeFilterChanges(bench, changeCount);

  std::printf(
      "\nFilter change on %zu airports (--ourairports, --x-plane with a tenth generated, "
      "--flightgear on the shared apt.dat.gz), from the control changed to the count and the map "
      "painted, %d changes each:\n",
      fortyRead.read, changeCount);
  std::printf("  (the window %d x %d, its map %d x %d pixels)\n", bench.window().width(),
              bench.window().height(), bench.map().width(), bench.map().height());
  std::printf("  %-40s %12s %12s %9s %15s %13s\n", "change", "recount (ms)", "shown (ms)",
              "max (ms)", "of it busy (ms)", "written");
  for (const auto& change : changes) {
    std::printf("  %-40s %12.1f %12.1f %9.1f %15.1f %6zu-%zu\n", change.name.c_str(),
                change.medianRecountMs, change.medianMs, change.maxMs, change.maxBusyMs,
                change.fewest, change.most);
  }
  std::printf(
      "  (busy: the processor time of the window's thread in the slowest change; the rest "
      "of it the thread waited for the processor)\n");
  std::printf(
      "\nReading, from adding the source to the count shown (window: its first read in a process "
      "of its own, and a later read in a process that has read before) and a whole run of "
      "random-quorvel-import writing a file (tool), medians of %d runs:\n",
      runs);
  std::printf("  %-34s %-12s %10s %10s %9s %14s %17s %9s\n", "source", "window", "wall (ms)",
              "ratio", "cpu (ms)", "cpu ratio", "window thread (ms)", "airports");
  for (const auto& read : reads) {
    const auto row = [&](const char* which, const ReadTimes& times) {
      std::printf("  %-34s %-12s %10.0f %9.2fx %9.0f %13.2fx %17.0f %9zu\n", read.name.c_str(),
                  which, times.wallMs, times.wallMs / read.tool.wallMs, times.processorMs,
                  times.processorMs / read.tool.processorMs, times.windowThreadMs, read.airports);
    };
    row("first read", read.first);
    row("later read", read.again);
    row("tool", read.tool);
  }
  for (const auto& read : reads) {
    std::printf("  %s, in the order run (first/later/tool ms):", read.name.c_str());
    for (std::size_t i = 0; i < read.tool.runs.size(); ++i) {
      std::printf(" %.0f/%.0f/%.0f", read.first.runs[i], read.again.runs[i], read.tool.runs[i]);
    }
    std::printf("\n");
  }
  std::printf("\nLongest gap between firings of a 10 ms timer in the window during a read:\n");
  for (const auto& read : reads) {
    std::printf(
        "  %-34s median %.1f ms, longest %.1f ms (the window's thread busy %.1f ms of it)\n",
        read.name.c_str(), Median(read.gaps), Max(read.gaps), read.longestGapBusyMs);
  }
  std::printf(
      "\nMemory with the %zu airports read (window: VmRSS once the count is shown; tool: "
      "peak resident), medians of %d runs:\n",
      memory.airports, runs);
  std::printf(
      "  window before reading %.1f MiB, after %.1f MiB (peak %.1f MiB); tool peak %.1f MiB; "
      "ratio %.2fx (peaks %.2fx)\n",
      MiB(memory.emptyKib), MiB(memory.heldKib), MiB(memory.windowPeakKib), MiB(memory.toolPeakKib),
      static_cast<double>(memory.heldKib) / static_cast<double>(memory.toolPeakKib),
      static_cast<double>(memory.windowPeakKib) / static_cast<double>(memory.toolPeakKib));
  return bench.errors() == 0 ? 0 : 1;
}
