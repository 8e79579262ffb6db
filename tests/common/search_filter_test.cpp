#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStringListModel>

#include "common/search_filter.h"

namespace {

// Shows the names that contain the search text.
class ContainsFilter : public SearchFilter {
 public:
  explicit ContainsFilter(QStringListModel& source) { setSourceModel(&source); }
  void set_search(const QString& text) {
    search_ = text;
    refilter();
  }

 protected:
  bool accepts(int row) const override {
    return sourceModel()->index(row, 0).data().toString().contains(search_);
  }

 private:
  QString search_;
};

QStringList shown(const SearchFilter& f) {
  QStringList names;
  for (int r = 0; r < f.rowCount(); ++r) names << f.index(r, 0).data().toString();
  return names;
}

// The filter follows every change of its source in place, as the model tester checks
// signal by signal, and maps rows both ways. (Rows inserted with their text already in
// place, as the ingredient list adds them, are covered by the ingredient list's test.)
TEST(SearchFilter, FollowsRemovalsInsertionsChangesAndResetsOfItsSource) {
  QStringListModel source({"APPLE", "BERRY", "APRICOT", "LEMON", "PAPAYA"});
  ContainsFilter filter(source);
  QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(shown(filter).size(), 5);
  filter.set_search("AP");
  EXPECT_EQ(shown(filter), (QStringList{"APPLE", "APRICOT", "PAPAYA"}));
  EXPECT_EQ(filter.source_row(1), 2);
  EXPECT_EQ(filter.shown_row(4), 2);
  EXPECT_EQ(filter.shown_row(1), -1);
  EXPECT_EQ(filter.source_row(3), -1);

  source.removeRows(1, 2);  // BERRY hidden, APRICOT shown
  EXPECT_EQ(shown(filter), (QStringList{"APPLE", "PAPAYA"}));
  EXPECT_EQ(filter.source_row(1), 2);
  source.removeRows(1, 1);  // LEMON, hidden
  EXPECT_EQ(filter.source_row(1), 1);

  source.insertRows(1, 2);
  source.setData(source.index(1), "GRAPE");  // a change does not filter again
  source.setData(source.index(2), "ZAP");
  EXPECT_EQ(shown(filter), (QStringList{"APPLE", "PAPAYA"}));
  filter.set_search("AP");
  EXPECT_EQ(shown(filter), (QStringList{"APPLE", "GRAPE", "ZAP", "PAPAYA"}));
  source.setData(source.index(1), "PEAR");  // shown until the next search
  EXPECT_EQ(shown(filter), (QStringList{"APPLE", "PEAR", "ZAP", "PAPAYA"}));

  source.setStringList({"SNAP", "KIWI", "MAP"});  // a new list is filtered at once
  EXPECT_EQ(shown(filter), (QStringList{"SNAP", "MAP"}));
  filter.set_search("");
  EXPECT_EQ(shown(filter).size(), 3);
}

}  // namespace
