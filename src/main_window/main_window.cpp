// SPDX-License-Identifier: GPL-2.0-or-later
// Form1: layout, start-up and the Generate, Finish, contact and link commands.
#include "main_window/main_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "airport_data/facility_scan.h"
#include "main_window/clickable_label.h"
#include "main_window/display_box.h"
#include "main_window/display_text.h"
#include "main_window/site_links.h"
#include "main_window/window_fonts.h"
#include "window_common/shown_text.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

// Positions and sizes are given in twips; 15 twips make one logical pixel.
constexpr int kTwipsPerPixel = 15;

// Integer division truncates each value on its own: Twips(0, 0, 11880, 10995) gives a 792 by 733
// pixel rectangle, and any remainder below 15 twips is dropped.
QRect Twips(int left, int top, int width, int height) {
  return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
               height / kTwipsPerPixel);
}

// A line drawn 5 pixels thick between two points of the same height.
QRect HorizontalLine(int fromX, int toX, int y) {
  // For example, HorizontalLine(7680, 8400, 2280) gives left 512, right 560 and centre 152, so
  // QRect(512, 150, 49, 5). Both ends are counted, and the thickness is centred on y, with
  // kThickness / 2 being 2.
  constexpr int kThickness = 5;
  const int left = fromX / kTwipsPerPixel;
  const int right = toX / kTwipsPerPixel;
  return QRect(left, y / kTwipsPerPixel - kThickness / 2, right - left + 1, kThickness);
}

const QString kWindowCaption = u"Random Quorvel V2"_s;
// Not the window's caption, so that the error box can be told apart from the window.
const QString kErrorTitle = u"Random Quorvel V2 - error"_s;

// A header field as far as a box can show it: only that much is decoded and kept, however long
// the field is. A field longer than the pick keeps is read again from the file a block at a time:
// whether it is UTF-8, and so how its start reads, is only known at its end.
TextStart Shown(const DisplayBox& box, const PickedHeader& header, HeaderFieldId id) {
  // The decoder keeps only as many columns as the box shows but still counts the field's whole
  // width. So a field of any length costs one block of memory, and the cursor still advances past
  // all of it.
  DataTextStartDecoder decoder(box.columnsInView());
  header.ReadField(id, [&decoder](std::string_view piece) { decoder.Add(piece); });
  return decoder.Finish();
}

// PrintLine with a TextStart places the kept start and moves the print position by the whole width
// that the decoder reported.
void PrintField(DisplayBox& box, const PickedHeader& header, HeaderFieldId id) {
  box.PrintLine(Shown(box, header, id));
}

// A runway or parking cell, read again from the file in the same way where it is long.
TextStart Shown(const DisplayBox& box, const AirportDataFile& file,
                const std::vector<LongField>& longFields, std::size_t index,
                std::string_view kept) {
  // ReadKeptField passes the cell's bytes to the decoder as pieces. It takes them from `kept` or,
  // where longFields lists the cell at `index`, reads them again from the file.
  DataTextStartDecoder decoder(box.columnsInView());
  ReadKeptField(file, longFields, index, kept,
                [&decoder](std::string_view piece) { decoder.Add(piece); });
  return decoder.Finish();
}

struct FontStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// Every flag is set, off as well as on, so the result depends only on `style` and not on what the
// base font had.
QFont Styled(QFont font, const FontStyle& style) {
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setUnderline(style.underline);
  return font;
}

// What a box does with what it prints when the window opens (DisplayBox::SetPersistent).
enum class BoxText { Kept, PaintedOnce };

}  // namespace

// Every service is checked before any child widget is built, so a window that lacks one never
// half-exists. endProgram is left out of the check: callers test it before each use.
MainWindow::MainWindow(WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_services(std::move(services)) {
  if (m_services.dialogs == nullptr || m_services.clipboard == nullptr ||
      m_services.urlOpener == nullptr || !m_services.makeRandom) {
    throw std::invalid_argument("MainWindow needs dialogs, clipboard, URL opener and random");
  }
  setObjectName(u"Form1"_s);
  setWindowTitle(kWindowCaption);
  // The window is fixed at 792 by 733 pixels and has no system frame, so the geometries below are
  // all in window coordinates.
  setFixedSize(Twips(0, 0, 11880, 10995).size());
  setCursor(Qt::ArrowCursor);

  const QFont boxFont = ConsolasFont(14.25);
  // Every box shares one font, so all boxes have the same cell size. PaintedOnce boxes start with
  // persistence off, so what they print before the first Generate is not kept.
  auto addBox = [&](const QString& name, const QRect& geometry, const QString& tip, BoxText text) {
    auto* box = new DisplayBox(boxFont, this);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setCursor(Qt::IBeamCursor);
    box->setToolTip(tip);
    box->SetPersistent(text == BoxText::Kept);
    return box;
  };
  auto addButton = [&](const QString& name, const QString& text, const QRect& geometry,
                       const QString& tip) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(ConsolasFont(15.75));
    button->setCursor(Qt::CrossCursor);
    button->setToolTip(tip);
    return button;
  };
  auto placeLabel = [&](QLabel* label, const QString& name, const QRect& geometry,
                        const QFont& font, Qt::CursorShape cursor) {
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setCursor(cursor);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
  };
  auto addLabel = [&](const QString& name, const QString& text, const QRect& geometry,
                      const QFont& font) {
    return placeLabel(new QLabel(text, this), name, geometry, font, Qt::ArrowCursor);
  };
  // `address` must outlive the window, because the click handler keeps the pointer and not a copy.
  // The links constants passed below meet this.
  auto addLink = [&](const QString& name, const QString& text, const QRect& geometry,
                     const char* address) {
    auto* link = new ClickableLabel(text, this);
    placeLabel(link, name, geometry,
               Styled(ArialNarrowFont(12), {.italic = true, .underline = true}), Qt::IBeamCursor);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(palette);
    connect(link, &ClickableLabel::clicked, this, [this, address] { LinkClick(address); });
    return link;
  };
  auto addLine = [&](const QString& name, const QRect& geometry) {
    auto* line = new QWidget(this);
    line->setObjectName(name);
    line->setGeometry(geometry);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::black);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
  };

  // In the window's own order.
  m_parkingBox = addBox(u"pct_Gat"_s, Twips(0, 5280, 11895, 5655),
                        u"Contains all the parking/gates the airport has."_s, BoxText::PaintedOnce);
  // Later-created siblings are stacked above earlier ones, so this order decides which widget is
  // on top where geometries overlap. For example, the buttons reach down to 2415 twips and the
  // runway box starts at 2400.
  m_airspaceClassBox =
      addBox(u"pct_Cla"_s, Twips(9720, 1440, 615, 375),
             u"This is the class of airspace around the airport."_s, BoxText::Kept);
  m_approachFrequencyBox =
      addBox(u"pct_Fre"_s, Twips(9720, 960, 615, 375),
             u"This is the number of approach frequencies the airport has."_s, BoxText::Kept);
  m_longitudeBox = addBox(u"pct_Lon"_s, Twips(1800, 1440, 2415, 375),
                          u"This is the airports longitude."_s, BoxText::Kept);
  m_latitudeBox = addBox(u"pct_Lat"_s, Twips(1800, 960, 2415, 375),
                         u"This is the airports latitude."_s, BoxText::Kept);
  m_elevationMetresBox = addBox(u"pct_AltM"_s, Twips(10560, 960, 1215, 375),
                                u"This is the altitude of the airport it meters."_s, BoxText::Kept);
  m_elevationFeetBox = addBox(u"pct_AltF"_s, Twips(10560, 480, 1215, 375),
                              u"This is the altitude of the airport in feet."_s, BoxText::Kept);
  m_countryBox = addBox(u"pct_Cou"_s, Twips(3720, 480, 4575, 375),
                        u"This is the airports country."_s, BoxText::Kept);
  m_icaoBox = addBox(u"pct_ICA"_s, Twips(960, 480, 975, 375),
                     u"This is the airports international code."_s, BoxText::Kept);
  auto* generate = addButton(u"cmd_Generate"_s, u"Generate New"_s, Twips(0, 1920, 2655, 495),
                             u"Click to generate new airport"_s);
  auto* finish =
      addButton(u"cmd_Exit"_s, u"Finish"_s, Twips(9240, 1920, 2655, 495), u"Click to exit"_s);
  m_runwayBox = addBox(u"pct_Run"_s, Twips(0, 2400, 11895, 2895),
                       u"Contains all the runways the airpoprt has."_s, BoxText::PaintedOnce);

  auto* contact =
      new ClickableLabel(u"E-mail - "_s + QString::fromLatin1(links::kContactAddress), this);
  placeLabel(contact, u"Label10"_s, Twips(8760, 0, 3255, 375),
             Styled(ArialNarrowFont(11.25), {.italic = true}), Qt::IBeamCursor);
  connect(contact, &ClickableLabel::clicked, this, &MainWindow::ContactClick);
  addLabel(u"Label9"_s, u"Created by Dorvane"_s, Twips(0, 0, 2895, 375),
           Styled(ArialNarrowFont(12), {.italic = true}));
  addLine(u"Line3"_s, HorizontalLine(7680, 8400, 2280));
  addLine(u"Line2"_s, HorizontalLine(5760, 6480, 2280));
  addLine(u"Line1"_s, HorizontalLine(3480, 4200, 2280));
  addLink(u"Suclaro"_s, u"Suclaro"_s, Twips(8520, 2040, 735, 375), links::kSuclaroUrl);
  addLink(u"Simviation"_s, u"Simviation"_s, Twips(6600, 2040, 975, 375), links::kSimviationUrl);
  addLink(u"Flightsimworld"_s, u"FlightSimWorld"_s, Twips(4320, 2040, 1455, 375),
          links::kFlightSimWorldUrl);
  addLink(u"Avsim"_s, u"Avsim"_s, Twips(2760, 2040, 615, 375), links::kAvsimUrl);
  const QFont captionFont = ConsolasFont(15.75);
  addLabel(u"Label8"_s, u"Number of ATC App Frequencies:"_s, Twips(4320, 960, 5415, 375),
           captionFont);
  addLabel(u"Label7"_s, u"Airspace Class:"_s, Twips(6960, 1440, 2775, 375), captionFont);
  addLabel(u"Label6"_s, u"Altitude:"_s, Twips(8880, 480, 1575, 375), captionFont);
  addLabel(u"Label5"_s, u"Longitude:"_s, Twips(0, 1440, 1815, 375), captionFont);
  addLabel(u"Label4"_s, u"Latitude:"_s, Twips(120, 960, 1575, 375), captionFont);
  addLabel(u"Label3"_s, u"Country:"_s, Twips(2160, 480, 1455, 375), captionFont);
  addLabel(u"Label2"_s, u"ICAO:"_s, Twips(0, 480, 855, 375), captionFont);
  auto* title =
      addLabel(u"Label1"_s, kWindowCaption, Twips(3240, 0, 5385, 495),
               Styled(ConsolasFont(18), {.bold = true, .italic = true, .underline = true}));
  title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  connect(generate, &QPushButton::clicked, this, &MainWindow::GenerateClick);
  connect(finish, &QPushButton::clicked, this, &MainWindow::ExitClick);
  // Focus goes to Generate New, so Enter or Space in a fresh window picks an airport.
  generate->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent* event) {
  // Load runs once, before the first show, so the window is centred before it appears. Later
  // shows, such as after a minimise, leave its position alone.
  if (!m_loaded) {
    Load();
  }
  QWidget::showEvent(event);
}

void MainWindow::Load() {
  // The flag is set first, so that Load is not run again by a later showEvent or Random call.
  m_loaded = true;
  m_random = m_services.makeRandom();
  if (!m_random) {
    throw std::logic_error("the random source factory gave no random source");
  }
  // screen() can be null when no screen is known, and then the window keeps the position it
  // already has.
  if (const QScreen* shown = screen()) {
    // Centred; on a screen too small for it, the top-left corner stays in view, where the
    // title and the first fields are.
    const QRect available = shown->availableGeometry();
    QRect frame = geometry();
    frame.moveCenter(available.center());
    // On an 800 by 600 work area, the 733-pixel window would be centred with its top above the
    // work area; the max moves it back to the work area's top edge.
    move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
  }
}

RandomSource& MainWindow::Random() {
  // Random can be asked for before the window is shown. The source is then made here, without
  // waiting for showEvent.
  if (!m_loaded) {
    Load();
  }
  return *m_random;
}

bool MainWindow::Confirm(const QString& title, const QString& prompt, DialogIcon icon) {
  return m_services.dialogs->Confirm(title, prompt, icon) == Answer::Yes;
}

void MainWindow::CopyToClipboard(const QString& text) {
  // The clipboard is cleared first, so only the new text is left on it.
  m_services.clipboard->Clear();
  m_services.clipboard->SetText(text);
}

void MainWindow::ReportFailure(const QString& context, const QString& reason) {
  // The error box shows the context, then a blank line, then the reason.
  m_services.dialogs->ShowError(kErrorTitle, context + u"\n\n"_s + reason);
}

void MainWindow::GenerateClick() {
  const auto stopped = [this](const QString& reason) {
    // A failure during the pick leaves the unkept "Generating..." on screen; the next paint of
    // the table boxes removes it, so that it does not claim work that has stopped.
    m_runwayBox->update();
    m_parkingBox->update();
    ReportFailure(u"No airport could be generated from the data file:"_s, reason);
  };
  // ClearDisplay runs before the file is opened, so "Generating..." is on screen while the file is
  // read and picked.
  try {
    ClearDisplay();
    const AirportDataFile file(m_services.dataFile);
    const AirportPick pick = PickAirport(file);
    ListFacilities(file, pick);
  } catch (const DataFileError& error) {
    stopped(DescribeDataFileError(error) +
            u"\n\nCorrect the data file and click \"Generate New\" again."_s);
  } catch (const std::bad_alloc&) {
    // A line too long to hold (or a file that is not airport data at all) gets here; the user
    // needs to know which file did it.
    stopped(u"There is not enough memory to read the data file \""_s +
            PathToQString(m_services.dataFile) + u"\"."_s);
  } catch (const std::exception& error) {
    // Not the file's fault: telling the user to correct it would send them looking for nothing.
    stopped(u"The program met an internal error: "_s + QString::fromLocal8Bit(error.what()) +
            u"\n\nThe data file may be fine; please report this error."_s);
  }
}

void MainWindow::ClearDisplay() {
  m_runwayBox->Clear();
  m_parkingBox->Clear();
  // Clear has already emptied what was kept, so turning persistence off has nothing to move to the
  // unkept list. The old tables go with the repaint that Clear asked for.
  m_runwayBox->SetPersistent(false);
  m_parkingBox->SetPersistent(false);
  // With persistence off, this text is painted at once with a synchronous repaint and is not kept.
  // A later update of the box removes it.
  m_runwayBox->PrintLine(u"Generating..."_s);
  m_parkingBox->PrintLine(u"Generating..."_s);
  // The header boxes stay persistent, so clearing them removes their text from memory and, through
  // their repaint, from the screen.
  for (DisplayBox* box :
       {m_icaoBox, m_countryBox, m_elevationFeetBox, m_elevationMetresBox, m_latitudeBox,
        m_longitudeBox, m_approachFrequencyBox, m_airspaceClassBox}) {
    box->Clear();
  }
}

AirportPick MainWindow::PickAirport(const AirportDataFile& file) {
  // The namespace is written out, so this call goes to the free picking function and not back to
  // this member.
  AirportPick pick = quorvel::PickAirport(file, Random());
  // This runs only after the pick succeeds. If picking throws, the tables stay non-persistent, and
  // the update in GenerateClick's handler wipes their "Generating...".
  KeepFacilityTables();
  const PickedHeader header(file, pick);
  ShowHeader(header);
  return pick;
}

void MainWindow::KeepFacilityTables() {
  // The airport is picked: "Generating..." goes, and the tables keep what they print from now on.
  m_runwayBox->Clear();
  m_parkingBox->Clear();
  // Clear comes before SetPersistent(true) and both come before any printing, so neither the old
  // "Generating..." nor anything printed earlier is kept.
  m_runwayBox->SetPersistent(true);
  m_parkingBox->SetPersistent(true);
}

void MainWindow::ShowHeader(const PickedHeader& header) {
  PrintField(*m_icaoBox, header, HeaderFieldId::IcaoCode);
  PrintField(*m_latitudeBox, header, HeaderFieldId::Latitude);
  PrintField(*m_longitudeBox, header, HeaderFieldId::Longitude);
  ShowElevation(header);
  PrintField(*m_airspaceClassBox, header, HeaderFieldId::AirspaceClass);
  PrintField(*m_approachFrequencyBox, header, HeaderFieldId::ApproachFrequencies);
  PrintField(*m_countryBox, header, HeaderFieldId::Country);
}

void MainWindow::ShowElevation(const PickedHeader& header) {
  // The metres box is as narrow as the feet box, so a long field here is cut at its edge like any
  // other box text.
  TextStart metres = Shown(*m_elevationMetresBox, header, HeaderFieldId::Elevation);
  // For example, with 8 columns in view and a 4-column field, "M" is added and the text reads as 5
  // columns. When the field already fills the view, the "M" would land past the edge, so it is
  // left out.
  if (metres.columns < m_elevationMetresBox->columnsInView()) {
    metres.start += u'M';  // the whole field is at hand; past the edge the "M" is not shown
  }
  // The width counts the "M" in either case, so the print position moves past it even when the "M"
  // is not shown.
  ++metres.columns;
  m_elevationMetresBox->PrintLine(metres);
  // The feet value is a number from the header and not decoded text, so it needs no column limit.
  m_elevationFeetBox->PrintLine(QString::number(header.ElevationFeet()) + u'F');
}

void MainWindow::ListFacilities(const AirportDataFile& file, const AirportPick& pick) {
  // Flags are set before the heading line and reset after it, so only the headings are bold and
  // underlined. Every data row is printed in plain text.
  m_runwayBox->SetUnderline(true);
  m_runwayBox->SetBold(true);
  // Tab stops at columns 1, 21 and 41 line up the headings with the cells that ScanFacilities
  // prints below them.
  m_runwayBox->PrintLine(
      {Tab{1}, u"Length (Feet)"_s, Tab{21}, u"Width in Feet"_s, Tab{41}, u"Surface Type"_s});
  m_parkingBox->SetUnderline(true);
  m_parkingBox->SetBold(true);
  m_parkingBox->PrintLine({Tab{1}, u"Radius"_s, Tab{21}, u"Parking Type"_s});
  m_runwayBox->SetUnderline(false);
  m_runwayBox->SetBold(false);
  m_parkingBox->SetUnderline(false);
  m_parkingBox->SetBold(false);

  ScanFacilities(
      file, pick,
      [this, &file](const RunwayRow& row) {
        // Cell indexes 1 to 3 pick the same field positions in row.longFields that ReadKeptField
        // looks up for a long cell.
        const auto cell = [&](std::size_t index, const std::string& kept) {
          return Shown(*m_runwayBox, file, row.longFields, index, kept);
        };
        m_runwayBox->PrintLine({Tab{1}, cell(1, row.length), Tab{21}, cell(2, row.width), Tab{41},
                                cell(3, row.surface)});
      },
      [this, &file](const ParkingRow& row) {
        const auto cell = [&](std::size_t index, const std::string& kept) {
          return Shown(*m_parkingBox, file, row.longFields, index, kept);
        };
        m_parkingBox->PrintLine({Tab{1}, cell(1, row.radius), Tab{21}, cell(2, row.type)});
      });

  // Italic is on only for the closing line in each box and is turned off at once, so it does not
  // carry over to the next Generate.
  m_parkingBox->SetItalic(true);
  m_runwayBox->SetItalic(true);
  m_parkingBox->PrintLine(u"Finished Generating!"_s);
  m_runwayBox->PrintLine(u"Finished Generating!"_s);
  m_parkingBox->SetItalic(false);
  m_runwayBox->SetItalic(false);

  // Here the whole ICAO field is decoded, not the part a box shows, so the clipboard gets the full
  // code even when the box cut it off.
  const QString icao = DecodeDataText(PickedHeader(file, pick).WholeField(HeaderFieldId::IcaoCode));
  if (Confirm(u"Confirm copy data!"_s,
              u"Do you want to copy the ICAO code to the clipboard for use? e.g. Flight "
              u"simulator.            Current ICAO code is "_s +
                  icao + u'.',
              DialogIcon::Question)) {
    CopyToClipboard(icao);
    m_services.dialogs->Notify(u"Copied to clipboard successfully!"_s,
                               u"ICAO code sent to clipboard and ready to be pasted."_s);
  }
}

// Quitting is ended here only when both questions have been answered and the user agreed to quit.
void MainWindow::ExitClick() {
  if (AskToFinish()) {
    EndProgram();
  }
}

bool MainWindow::AskToFinish() {
  // m_finishing is true while the questions are open and goes back to false on every way out,
  // including an exception. A close request that comes in meanwhile is then refused instead of
  // asking again.
  const QScopedValueRollback<bool> finishing(m_finishing, true);
  try {
    if (Confirm(u"Confirm clear clipboard!"_s, u"Do you want to clear the clipboard of data?"_s,
                DialogIcon::Stop)) {
      m_services.clipboard->Clear();
      m_services.dialogs->Notify(u"Clipboard cleared successfully!"_s, u"Clipboard is cleared."_s);
    }
    if (Confirm(u"Confirm"_s, u"Do you want to quit?"_s, DialogIcon::Exclamation)) {
      m_services.dialogs->Notify(u"Thank You"_s, u"Thank you for using and please share!"_s);
      return true;
    }
  } catch (const std::exception& error) {
    // An exception's message is raw bytes, so it is decoded the way data text is decoded.
    ReportFailure(u"Finish could not be completed:"_s, DecodeDataText(error.what()));
  }
  // Both "No" to quitting and a failure give false, so the program keeps running.
  return false;
}

void MainWindow::EndProgram() {
  // The flag is set before close(), so closeEvent accepts at once without asking again. endProgram
  // is then called only here on this path.
  m_quitting = true;
  close();
  if (m_services.endProgram) {
    m_services.endProgram();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!m_quitting) {
    // A logout must not wait for an answer: nothing here is worth holding the session up for,
    // and the clipboard goes with the session anyway.
    const bool quit = m_sessionEnding || (!m_finishing && AskToFinish());
    if (!quit) {
      // No to quitting, or the questions are already open: the window stays as it was.
      event->ignore();
      return;
    }
    // This path calls endProgram itself, because close() came from outside EndProgram.
    m_quitting = true;
    if (m_services.endProgram) {
      m_services.endProgram();
    }
  }
  event->accept();
}

void MainWindow::ContactClick() {
  try {
    if (Confirm(u"Confirm e-mail to clipboard!"_s,
                u"Do you want to copy e-mail address to clipboard?"_s, DialogIcon::Question)) {
      // The label text and the copied text come from the same constant, so what is copied is what
      // the label shows.
      CopyToClipboard(QString::fromLatin1(links::kContactAddress));
      m_services.dialogs->Notify(u"Clipboard address copy successfully!"_s,
                                 u"E-mail address copied to clipboard."_s);
    }
  } catch (const std::exception& error) {
    ReportFailure(u"The e-mail address could not be copied:"_s, DecodeDataText(error.what()));
  }
}

// `address` is one of the links constants bound in addLink and is read as Latin-1.
void MainWindow::LinkClick(const char* address) {
  // Whether a browser opened is not looked at: nothing is shown either way.
  m_services.urlOpener->Open(QUrl(QString::fromLatin1(address)));
}

}  // namespace quorvel
