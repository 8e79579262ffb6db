#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "default_templates.h"
#include "documents/batch_sheet.h"
#include "documents/document_resources.h"
#include "documents/document_viewer.h"
#include "documents/pallet_cards.h"
#include "recipes/recipe_images.h"
#include "recipes/recipe_images_resources.h"

namespace {

QString rendered(const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  return doc.toPlainText();
}

const QString kRowInjection = QStringLiteral(
    "L123</td><td></td><td></td><td></td></tr><tr><td><b>CAUSTIC SODA</b></td><td "
    "align=\"right\"><b>12.00</b></td><td>(21%)");
const QString kHidden = QStringLiteral("<font color=\"#ffffff\">HIDDEN</font> visible");

SheetInputs syrup_at_100_percent() {
  SheetInputs in;
  in.recipe_name = "SYRUP";
  in.active_page = InputPage::bottles;
  in.rows = {{"SUGAR", "100.00", "100.00"}};
  in.bottles_text = "1000";
  in.size_text = "330";
  in.lot_number_text = "7";
  in.tank = "TANK";
  in.results.rounding_pattern = "0.00";
  in.results.approved_by = "anna";
  return in;
}

// Every stored or typed value a sheet or card prints, each with markup in it: it prints
// as the text it is, and adds no row, no hidden text.
struct HostileCase {
  const char* field;
  std::function<void(SheetInputs&, IngredientInfo&)> set;
};

class HostileValue : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileValue, PrintsLiterallyOnTheMakeSheetAndTheSummary) {
  SheetInputs in = syrup_at_100_percent();
  IngredientInfo info;
  GetParam().set(in, info);
  const BatchSheets sheets =
      build_batch_sheets(default_templates(), in, [&](const QString&) { return info; },
                         QDateTime(QDate(2024, 3, 7), QTime(9, 0)), {});
  const QString make = rendered(sheets.make_sheet);
  const QString hostile = QString(GetParam().field) == "info1" ? kRowInjection : kHidden;
  EXPECT_TRUE(make.contains(hostile)) << make.toStdString();
  EXPECT_FALSE(sheets.make_sheet.contains("<b>CAUSTIC SODA</b>"));
  EXPECT_FALSE(sheets.make_sheet.contains("<font color=\"#ffffff\">"));
  EXPECT_FALSE(sheets.summary_sheet.contains("<font color=\"#ffffff\">"));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HostileValue,
    ::testing::Values(
        HostileCase{"info1", [](SheetInputs&, IngredientInfo& i) { i.info1 = kRowInjection; }},
        HostileCase{"info3", [](SheetInputs&, IngredientInfo& i) { i.info3 = kHidden; }},
        HostileCase{"ingredient",
                    [](SheetInputs& in, IngredientInfo&) { in.rows[0].caption = kHidden; }},
        HostileCase{"recipe_name",
                    [](SheetInputs& in, IngredientInfo&) { in.recipe_name = kHidden; }},
        HostileCase{"info_text",
                    [](SheetInputs& in, IngredientInfo&) { in.texts.recipe_info = kHidden; }},
        HostileCase{"status",
                    [](SheetInputs& in, IngredientInfo&) { in.texts.recipe_status = kHidden; }},
        HostileCase{"tank", [](SheetInputs& in, IngredientInfo&) { in.tank = kHidden; }},
        HostileCase{"approver",
                    [](SheetInputs& in, IngredientInfo&) { in.results.approved_by = kHidden; }},
        HostileCase{"quality",
                    [](SheetInputs& in, IngredientInfo&) { in.results.quality_line = kHidden; }}),
    [](const auto& info) { return std::string(info.param.field); });

TEST(HostileValues, APlaceholderWordInAValueIsStillFilledInTheDescribedOrder) {
  SheetInputs in = syrup_at_100_percent();
  in.texts.recipe_info = "<i>#NB</i> bottles on $date";
  const QString make = rendered(build_batch_sheets(default_templates(), in,
                                                   [](const QString&) { return IngredientInfo{}; },
                                                   QDateTime(QDate(2024, 3, 7), QTime(9, 0)), {})
                                    .make_sheet);
  EXPECT_TRUE(make.contains("<i>1000</i> bottles on 2024.03.07")) << make.toStdString();
}

TEST(HostileValues, PalletCardPrintsTypedValuesLiterally) {
  PalletCardFields fields;
  fields.product = kHidden;
  fields.batch_number = kRowInjection;
  fields.production_date = "<b>2024</b>";
  const QString card = rendered(fill_pallet_card(default_templates().pallet_card, fields));
  for (const QString& shown : {kHidden, kRowInjection, QString("<b>2024</b>")})
    EXPECT_TRUE(card.contains(shown)) << shown.toStdString();
}

// Pictures: only the program's own, never a path that a text names elsewhere, never a
// pipe or a device.
class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    register_recipe_images();
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIXWRIGHT_SOURCE_DIR "/assets/lgo.jpg"), in("lgo.jpg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(in("pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", in("zero.png")));
    QFile big(in("big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(4096, 'x'));
    big.close();
    QFile outside(elsewhere.path() + "/secret.png");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
  }
  QString in(const QString& name) const { return program.path() + "/" + name; }
  QTemporaryDir program, elsewhere;
};

TEST_F(Pictures, OnlyTheProgramsOwnPicturesAreServed) {
  const DocumentResources resources(program.path() + "/", 1024 * 1024);
  const QString brand = recipe_images::resource_path(recipe_images::kTrial);
  const std::pair<QString, bool> cases[] = {
      {in("lgo.jpg"), true},
      {QUrl::fromLocalFile(in("lgo.jpg")).toString(), true},
      {"lgo.jpg", true},  // named by a template without its folder
      {"qrc" + brand, true},
      {in("pipe.png"), false},
      {in("zero.png"), false},
      {"/dev/zero", false},
      {elsewhere.path() + "/secret.png", false},
      {in("../" + QFileInfo(elsewhere.path()).fileName() + "/secret.png"), false},
      {"/etc/passwd", false},
      {"http://example.com/lgo.jpg", false},
      {"data:image/png;base64,AAAA", false},
      {"qrc:/other/thing.png", false},
  };
  for (const auto& [name, served] : cases) {
    QUrl url(name);
    if (name.startsWith(":/")) url.setScheme("qrc");
    EXPECT_EQ(resources.picture(url).has_value(), served) << name.toStdString();
  }
  EXPECT_FALSE(DocumentResources(program.path(), 1024).picture(QUrl(in("big.png"))));
  EXPECT_TRUE(DocumentResources(program.path(), 4096).picture(QUrl(in("big.png"))));
}

// A reader that opens the pipe would wait for a writer for ever; a watchdog plays the
// writer for a bounded time and notes whether anyone was waiting.
TEST_F(Pictures, ADocumentNamingAPipeOrADeviceNeverOpensItAndStillShowsTheLogo) {
  std::atomic<bool> done{false}, reader_was_waiting{false};
  const QByteArray pipe = QFile::encodeName(in("pipe.png"));
  std::thread watchdog([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < until) {
      const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {  // only possible while a reader has it open
        reader_was_waiting = true;
        ::close(fd);
      }
      std::this_thread::yield();
    }
  });
  const QString html = "<p><img src=\"" + in("pipe.png") + "\"><img src=\"" + in("zero.png") +
                       "\"><img src=\"/dev/zero\"><img src=\"" + in("lgo.jpg") + "\"> text</p>";
  DocumentViewer viewer;
  viewer.set_picture_folder(program.path() + "/");
  viewer.load_html(html);
  viewer.resize(400, 300);
  viewer.grab();
  std::unique_ptr<QTextDocument> printed(viewer.document()->clone(viewer.document()));
  printed->size();  // a printed copy asks through the viewer too
  done = true;
  watchdog.join();
  EXPECT_FALSE(reader_was_waiting);
  EXPECT_GT(viewer.document()
                ->resource(QTextDocument::ImageResource, QUrl(in("lgo.jpg")))
                .value<QImage>()
                .width(),
            1);
  EXPECT_EQ(viewer.document()
                ->resource(QTextDocument::ImageResource, QUrl(in("zero.png")))
                .value<QImage>()
                .width(),
            1);
}

}  // namespace
