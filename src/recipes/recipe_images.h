#pragma once

#include <QString>
#include <vector>

// The small images of the recipe list's Status and Brand cells. Each image keeps the
// number it has in the list's image set; the PNGs (95 x 41) are compiled into the
// windows library as Qt resources under ":/recipes/images/" (see recipe_images.qrc).
namespace recipe_images {

inline constexpr int kTrial = 0;
inline constexpr int kNoBrand = 12;
inline constexpr int kWidth = 95;
inline constexpr int kHeight = 41;

// A word in a recipe name that selects a brand image, in the order the words are tested.
struct BrandWord {
  QString word;
  int image;
};
const std::vector<BrandWord>& brand_words();

// Resource path of an image, e.g. ":/recipes/images/brand_varno.png"; empty for a
// number that has no image.
QString resource_path(int image);

// The HTML image tag a grid cell shows, e.g.
// <img src=":/recipes/images/trial.png" width="95" height="41" align="middle">.
// QLabel and QTextDocument load it from the resources; empty for a number without image.
QString tag(int image);

}  // namespace recipe_images
