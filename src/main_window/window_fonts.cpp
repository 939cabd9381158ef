// SPDX-License-Identifier: GPL-2.0-or-later
// Font families with explicit fallbacks: fontconfig's own choice for a missing face is often
// a face of another width, which would break the character grid and the layout.
#include "main_window/window_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace quorvel {

namespace {

// Consolas's advance, 1126 of its 2048 units to the em: the captions' rectangles and the
// display boxes' columns were laid out for it.
constexpr qreal kConsolasAdvance = 1126.0 / 2048.0;

}  // namespace

QStringList ConsolasFaces() {
  return {QStringLiteral("Consolas"), QStringLiteral("Inconsolata"),
          QStringLiteral("DejaVu Sans Mono")};
}

QFont ConsolasFont(qreal points) {
  return FixedPitchFont(ConsolasFaces(), points);
}

QFont FixedPitchFont(const QStringList& faces, qreal points) {
  QFont font;
  font.setFamilies(faces);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(points);
  // A fallback face wider than Consolas (DejaVu Sans Mono is a tenth wider) would cut the
  // captions off, so it is narrowed to Consolas's advance; a narrower one is left as it is.
  // Measured at a large size, where hinting does not blur the proportions.
  QFont large = font;
  large.setPixelSize(2048);
  const qreal advance = QFontMetricsF(large).horizontalAdvance(QLatin1Char('0')) / 2048.0;
  const int stretch = qRound(100.0 * kConsolasAdvance / advance);
  if (stretch < 100) {
    font.setStretch(stretch);
  }
  return font;
}

QFont ArialNarrowFont(qreal points) {
  QFont font;
  font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  return font;
}

QStringList LoadBuiltInFaces() {
  // The build puts its faces under :/fonts (src/main_window/CMakeLists.txt); most builds have none.
  QStringList families;
  const QDir folder(QStringLiteral(":/fonts"));
  for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    const int id = QFontDatabase::addApplicationFont(folder.filePath(name));
    for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
      if (!families.contains(family)) {
        families.append(family);
      }
    }
  }
  return families;
}

}  // namespace quorvel
