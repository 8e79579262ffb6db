#include "recipes/recipe_images.h"

namespace recipe_images {

const std::vector<BrandWord>& brand_words() {
  static const std::vector<BrandWord> words = {
      {"VARNO", 7},  {"TILKE", 8},  {"OSPRA", 9},  {"MELDRO", 10},
      {"KURRO", 11}, {"FENWY", 13}, {"DASKO", 14},
  };
  return words;
}

QString resource_path(int image) {
  QString file;
  if (image == kTrial) {
    file = "trial";
  } else if (image == kNoBrand) {
    file = "no_brand";
  } else {
    for (const BrandWord& brand : brand_words()) {
      if (brand.image == image) file = "brand_" + brand.word.toLower();
    }
  }
  if (file.isEmpty()) return {};
  return ":/recipes/images/" + file + ".png";
}

QString tag(int image) {
  const QString path = resource_path(image);
  if (path.isEmpty()) return {};
  return QString(R"(<img src="%1" width="%2" height="%3" align="middle">)")
      .arg(path)
      .arg(kWidth)
      .arg(kHeight);
}

}  // namespace recipe_images
