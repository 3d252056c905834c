/*
 * Exercises FreeListObjects, which destroys the objects a list owns but leaves its entries in
 * place. Tracked objects write their ids into a log, so the tests can compare the order of
 * destruction and see that a throwing destructor stops neither the loop nor the caller. The last
 * test uses a plain vector of rows with an accessor instead of a KeyedTextList.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/ListObjects.h"

namespace scanroll {
namespace {

// Records its destruction; one marked instance fails while being destroyed.
class Tracked {
 public:
  Tracked(std::vector<int>& log, int id, bool fails = false) : log_(log), id_(id), fails_(fails) {}
  // Destructors are noexcept by default; without noexcept(false) the throw would end the program
  // before FreeListObjects could catch it. The id is logged first, so a failing object is recorded
  // too.
  ~Tracked() noexcept(false) {
    log_.push_back(id_);
    if (fails_) throw std::runtime_error("cannot release");
  }

 private:
  // The log must outlive the list, so each test declares it first.
  std::vector<int>& log_;
  int id_;
  bool fails_;
};

// No object has the id 0, so passing 0 gives a list without failures. The empty slots in between
// must be skipped.
KeyedTextList<Tracked> MakeList(std::vector<int>& log, int failingId) {
  KeyedTextList<Tracked> list;
  list.push_back({u"a", std::make_unique<Tracked>(log, 1, failingId == 1)});
  list.push_back({u"b", nullptr});
  list.push_back({u"c", std::make_unique<Tracked>(log, 3, failingId == 3)});
  list.push_back({u"d", nullptr});
  list.push_back({u"e", std::make_unique<Tracked>(log, 5, failingId == 5)});
  return list;
}

void ExpectKeysKeptAndSlotsEmpty(const KeyedTextList<Tracked>& list) {
  ASSERT_EQ(list.size(), 5u);
  const char16_t* keys[] = {u"a", u"b", u"c", u"d", u"e"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Key, keys[i]);
    EXPECT_EQ(list[i].Object, nullptr);
  }
}

TEST(FreeListObjectsTest, DestroysTheObjectsInOrderAndKeepsKeysAndLength) {
  std::vector<int> log;
  KeyedTextList<Tracked> list = MakeList(log, 0);
  FreeListObjects(list);
  EXPECT_EQ(log, (std::vector<int>{1, 3, 5}));
  ExpectKeysKeptAndSlotsEmpty(list);

  FreeListObjects(list);  // a second run finds nothing left to destroy
  EXPECT_EQ(log.size(), 3u);
}

TEST(FreeListObjectsTest, AFailingDestructorDoesNotStopTheRest) {
  std::vector<int> log;
  KeyedTextList<Tracked> list = MakeList(log, 3);
  EXPECT_NO_THROW(FreeListObjects(list));
  EXPECT_EQ(log, (std::vector<int>{1, 3, 5}));
  ExpectKeysKeptAndSlotsEmpty(list);
}

TEST(FreeListObjectsTest, WorksOnAnyListThroughAnAccessor) {
  struct Row {
    int Number;
    std::unique_ptr<std::u16string> Text;
  };
  std::vector<Row> rows;
  rows.push_back({1, std::make_unique<std::u16string>(u"x")});
  rows.push_back({2, nullptr});
  // The lambda spells out its reference return type because a deduced one would be a copy, which
  // unique_ptr forbids.
  FreeListObjects(rows, [](Row& row) -> std::unique_ptr<std::u16string>& { return row.Text; });
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Text, nullptr);
  EXPECT_EQ(rows[1].Number, 2);

  std::vector<Row> empty;
  FreeListObjects(empty, [](Row& row) -> std::unique_ptr<std::u16string>& { return row.Text; });
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace scanroll
