// SPDX-License-Identifier: GPL-2.0-or-later
// Paths and Windows-1252 text as QString.
#include "window_common/shown_text.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

#include "airport_data/windows1252.h"

namespace quorvel {

QString PathToQString(const std::filesystem::path& path) {
#ifdef Q_OS_WIN
  return QString::fromStdWString(path.native());
#else
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::filesystem::path PathFromQString(const QString& text) {
#ifdef Q_OS_WIN
  return std::filesystem::path(QDir::toNativeSeparators(text).toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

QString PlainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) {
    return text;
  }
  // As markup that stands for the text itself, with its blanks and line breaks kept.
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
         QStringLiteral("</p>");
}

QString DecodeWindows1252(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Every Windows-1252 character lies in the Basic Multilingual Plane: one UTF-16 unit.
    *out++ = QChar(static_cast<char16_t>(Windows1252ToUnicode(byte)));
  }
  return text;
}

}  // namespace quorvel
