// SPDX-License-Identifier: GPL-2.0-or-later
// Font families with explicit fallbacks: fontconfig's own choice for a missing face is often
// a face of another width, which would break the character grid and the layout.
#include "main_window/window_fonts.h"

#include <QStringList>

namespace quorvel {

QFont ConsolasFont(qreal points) {
  QFont font;
  font.setFamilies({QStringLiteral("Consolas"), QStringLiteral("Inconsolata"),
                    QStringLiteral("DejaVu Sans Mono")});
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(points);
  return font;
}

QFont ArialNarrowFont(qreal points) {
  QFont font;
  font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  return font;
}

}  // namespace quorvel
