// Draws the recipe list's images into a folder (run offscreen):
//   make_recipe_images src/recipes/images
// The PNGs are committed; run this again only to change how they look.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "recipes/recipe_images.h"

namespace {

struct Badge {
  int image;
  QString text;
  QColor fill;
  QColor ink;
  bool outlined;
};

QImage draw(const Badge& badge) {
  QImage image(recipe_images::kWidth, recipe_images::kHeight, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRectF box(2.5, 3.5, recipe_images::kWidth - 5, recipe_images::kHeight - 7);
  QPainterPath path;
  path.addRoundedRect(box, 7, 7);
  if (badge.outlined) {
    painter.setPen(QPen(badge.ink, 1.5, Qt::DashLine));
    painter.setBrush(badge.fill);
  } else {
    painter.setPen(QPen(badge.fill.darker(130), 1));
    painter.setBrush(badge.fill);
  }
  painter.drawPath(path);
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(badge.text.size() > 6 ? 12 : 15);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  painter.setFont(font);
  painter.setPen(badge.ink);
  painter.drawText(box, Qt::AlignCenter, badge.text);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_recipe_images OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const QColor brand_colours[] = {
      QColor(0x1f, 0x6f, 0xb2), QColor(0x2e, 0x8b, 0x57), QColor(0xc0, 0x39, 0x2b),
      QColor(0x6c, 0x3f, 0x9e), QColor(0xd3, 0x6b, 0x00), QColor(0x00, 0x80, 0x80),
      QColor(0x5a, 0x5a, 0x5a),
  };
  std::vector<Badge> badges = {
      {recipe_images::kTrial, "TRIAL", QColor(0xff, 0xc1, 0x07), QColor(0x3a, 0x2a, 0x00), false},
      {recipe_images::kNoBrand, "NO BRAND", QColor(0xf4, 0xf4, 0xf4), QColor(0x80, 0x80, 0x80),
       true},
  };
  int colour = 0;
  for (const recipe_images::BrandWord& brand : recipe_images::brand_words()) {
    badges.push_back({brand.image, brand.word, brand_colours[colour++ % 7], Qt::white, false});
  }
  for (const Badge& badge : badges) {
    const QString file =
        folder.filePath(QFileInfo(recipe_images::resource_path(badge.image)).fileName());
    if (!draw(badge).save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
    std::printf("%s\n", qPrintable(file));
  }
  return 0;
}
