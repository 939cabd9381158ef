// SPDX-License-Identifier: GPL-2.0-or-later
// The airports window's dialogs and where it finds the import tool.
#include "airports_window/desktop_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "airport_data/data_file_name.h"
#include "import/sources/source.h"
#include "window_common/message_boxes.h"
#include "window_common/program_files.h"
#include "window_common/shown_text.h"

namespace quorvel::airports {
namespace {

// Turns a dialog's answer into a path. The Qt dialogs return an empty string when the user
// cancels, so an empty answer becomes nullopt and callers can tell "no choice" from a chosen path.
std::optional<std::filesystem::path> Chosen(const QString& path) {
  if (path.isEmpty()) {
    return std::nullopt;
  }
  return PathFromQString(path);
}

// Every dialog opens in the user's home folder, as Qt reports it for this platform.
QString StartFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

}  // namespace

// A kind whose argument is "FOLDER" gets a folder dialog, and any other kind gets a file dialog.
// The kind's option text goes into the title, so the user can see which source is being asked for.
std::optional<std::filesystem::path> DesktopDialogs::ChooseSource(
    QWidget* parent, const importer::SourceKind& kind) {
  const QString option =
      QString::fromUtf8(kind.option.data(), static_cast<int>(kind.option.size()));
  if (kind.argument == "FOLDER") {
    return Chosen(QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("AirportsWindow", "Choose the folder (%1)").arg(option),
        StartFolder()));
  }
  // The kind's own file types come first, so the dialog opens filtered to them, followed by ";;",
  // which is Qt's separator between filters. "All files" is always added last. For example,
  // fileTypes "Data (*.dat)" gives "Data (*.dat);;All files (*)".
  QString filter;
  if (!kind.fileTypes.empty()) {
    filter = QCoreApplication::translate("AirportsWindow", std::string(kind.fileTypes).c_str()) +
             QStringLiteral(";;");
  }
  filter += QCoreApplication::translate("AirportsWindow", "All files (*)");
  return Chosen(QFileDialog::getOpenFileName(
      parent, QCoreApplication::translate("AirportsWindow", "Choose the file (%1)").arg(option),
      StartFolder(), filter));
}

std::optional<std::filesystem::path> DesktopDialogs::ChooseExcludeList(QWidget* parent) {
  return Chosen(QFileDialog::getOpenFileName(
      parent, QCoreApplication::translate("AirportsWindow", "Airports to leave out"), StartFolder(),
      QCoreApplication::translate("AirportsWindow", "Text files (*.txt);;All files (*)")));
}

// The proposed name is the data file's usual name in the home folder, so accepting without typing
// saves under that name there.
std::optional<std::filesystem::path> DesktopDialogs::ChooseSaveFile(QWidget* parent) {
  return Chosen(QFileDialog::getSaveFileName(
      parent, QCoreApplication::translate("AirportsWindow", "Save the airports as"),
      QDir(StartFolder()).filePath(QString::fromUtf8(kDataFileName.data(), kDataFileName.size())),
      QCoreApplication::translate("AirportsWindow", "Airport data files (*.txt);;All files (*)")));
}

void DesktopDialogs::ShowError(QWidget* parent, const QString& title, const QString& message) {
  ShowPlainError(parent, title, message);
}

// Shows a modal dialog: the intro, the text read-only in the system's fixed font, Copy and Close.
// The object names let the text and the Copy button be found by name.
void DesktopDialogs::ShowText(QWidget* parent, const QString& title, const QString& intro,
                              const QString& text) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(intro);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* shown = new QPlainTextEdit(text);
  shown->setObjectName(QStringLiteral("commandText"));
  shown->setReadOnly(true);
  shown->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  shown->setFont(fixed);
  shown->setMinimumWidth(560);
  layout->addWidget(shown);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  QPushButton* copy = buttons->addButton(QCoreApplication::translate("AirportsWindow", "&Copy"),
                                         QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("copyButton"));
  // The lambda holds its own copy of the text, so Copy puts the whole text on the clipboard as it
  // was given.
  QObject::connect(copy, &QPushButton::clicked, &dialog,
                   [text] { QGuiApplication::clipboard()->setText(text); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // Blocks until Close. The layout, label, edit and buttons are children of the stack dialog, so
  // they are destroyed with it on return.
  dialog.exec();
}

// The tool beside the program wins when it exists. The installed path is used only when the one
// beside is missing and an installed path was given; with an empty installed path the one beside
// is returned even if absent. The error_code overload keeps a failing check from throwing, so the
// failure counts as "not there".
std::filesystem::path ImportToolFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& installed) {
  const std::filesystem::path beside = programFolder / ProgramFileName("random-quorvel-import");
  std::error_code error;
  if (std::filesystem::exists(beside, error) || installed.empty()) {
    return beside;
  }
  return installed;
}

}  // namespace quorvel::airports
