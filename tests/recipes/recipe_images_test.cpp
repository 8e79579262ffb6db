#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>

#include "recipes/recipe_images.h"
#include "recipes/recipe_images_resources.h"
#include "recipes/recipe_list.h"

namespace {

const int kImages[] = {0, 7, 8, 9, 10, 11, 12, 13, 14};

// Pixels close to the colour, in a picture drawn on white.
int pixels_like(const QImage& picture, QColor colour) {
  int found = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor p = picture.pixelColor(x, y);
      if (std::abs(p.red() - colour.red()) < 12 && std::abs(p.green() - colour.green()) < 12 &&
          std::abs(p.blue() - colour.blue()) < 12)
        ++found;
    }
  }
  return found;
}

TEST(RecipeImages, EveryImageIsAResourceOfTheListsSize) {
  register_recipe_images();
  for (const int image : kImages) {
    const QImage loaded(recipe_images::resource_path(image));
    ASSERT_FALSE(loaded.isNull()) << image;
    EXPECT_EQ(loaded.size(), QSize(recipe_images::kWidth, recipe_images::kHeight)) << image;
  }
}

TEST(RecipeImages, TheBrandCellOfATrialRecipeShowsBothImagesInALabel) {
  register_recipe_images();
  const QImage trial(recipe_images::resource_path(recipe_images::kTrial));
  const QImage brand(recipe_images::resource_path(7));
  const QColor trial_colour = trial.pixelColor(trial.width() / 2, 6);
  const QColor brand_colour = brand.pixelColor(brand.width() / 2, 6);

  const RecipeListRow row = recipe_list_row("VARNO COLA", "TRIAL", "standard", "Bottling", "syrup");
  QLabel cell;
  cell.setTextFormat(Qt::RichText);
  cell.setStyleSheet("background: white");
  cell.setText(row.brand_cell());
  cell.resize(2 * recipe_images::kWidth + 20, 50);
  const QImage shown = cell.grab().toImage();
  EXPECT_GT(pixels_like(shown, trial_colour), 300);
  EXPECT_GT(pixels_like(shown, brand_colour), 300);
}

TEST(RecipeImages, ADocumentLoadsTheTagsImage) {
  register_recipe_images();
  QTextDocument document;
  document.setHtml(recipe_images::tag(recipe_images::kNoBrand));
  const QVariant image = document.resource(
      QTextDocument::ImageResource, QUrl(recipe_images::resource_path(recipe_images::kNoBrand)));
  ASSERT_TRUE(image.isValid());
  const QImage loaded =
      image.value<QImage>().isNull() ? image.value<QPixmap>().toImage() : image.value<QImage>();
  EXPECT_EQ(loaded.size(), QSize(recipe_images::kWidth, recipe_images::kHeight));
}

}  // namespace
