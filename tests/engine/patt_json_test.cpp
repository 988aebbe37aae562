// The "Patts" items: writing and reading back patterns with their pieces, locks and
// start day-periods, and the refusal of every text the writer never produces.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "common/zo_fault.h"
#include "engine/placement/patt_json.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/placement/xpatt.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

// A combined pattern of class 1's 物理 in week 0 and 英语 in week 1, without pieces.
TPatt *EmptyCombined(const TSmallSchool &s) {
  TError2 err;
  TPatt *x = nullptr;
  const std::vector<PElean> r = {TElean::GetItem(s.Elem(0, u"物理"_s), 0, 0),
                                 TElean::GetItem(s.Elem(0, u"英语"_s), 1, 0)};
  EXPECT_TRUE(TPatt::MNT_XPattNew(QType::正, r, err, x, 0)) << err.Text().toStdString();
  return x;
}

TEST(PattJson, SaveAndLoadKeepPatternsPiecesLocksAndOrder) {
  for (int weeks : {1, 2}) {
    SCOPED_TRACE(weeks);
    TFixtureTask task;
    const TSmallSchool s = BuildSmallSchool(weeks);
    TInst &inst = task.Inst();
    if (weeks == 2) EmptyCombined(s);
    // A simple pattern emptied of its pieces is not written: class 3's double of 语文
    // dissolved into single periods.
    TElem *chinese = s.Elem(2, u"语文"_s);
    TPatt *emptied = chinese->FPattSimpleWell[QType::正][2];
    ASSERT_NE(emptied, nullptr);
    chinese->MNT_非常节连数Change(QType::正, 2, TWTASInt::Create(weeks, {-1}));
    ASSERT_TRUE(emptied->FParkets.empty());
    const QString emptiedDef = emptied->CalcJoDef();

    const json before = inst.SaveToJosn_PattsParkets();
    const json locks = inst.WriteToJosn_锁定信息();
    EXPECT_EQ(locks.size(), before.size());
    EXPECT_EQ(QString::fromStdString(locks.dump()).count(u'&'), 2);
    bool sawEmptyCombined = weeks == 1, sawLocked = false;
    for (const json &jo : before) {
      EXPECT_EQ(jo.begin().key(), "Q");
      EXPECT_NE(QString::fromStdString(jo["def"].get<std::string>()), emptiedDef);
      if (jo["Parkets"] == "" && jo["def"].get<std::string>().front() == '(') sawEmptyCombined = true;
      if (jo["Parkets"].get<std::string>().find('&') != std::string::npos) sawLocked = true;
    }
    EXPECT_TRUE(sawEmptyCombined);
    EXPECT_TRUE(sawLocked);

    const size_t settled = inst.FSettledParkets.size();
    inst.LoadFromJosn_PattsParkets(before);
    EXPECT_EQ(inst.SaveToJosn_PattsParkets(), before);
    EXPECT_EQ(inst.WriteToJosn_锁定信息(), locks);
    EXPECT_EQ(inst.FSettledParkets.size(), settled);
  }
}

// A lesson added to an early item joins its pattern but ends the task's list of pieces; a
// reload of the placements puts it back among its pattern's, shifting every later piece.
// The locking info names pieces by pattern and so locks the same pieces after it, and
// refuses a text that does not describe the patterns and pieces as they are.
TEST(PattJson, LockingInfoNamesPiecesByPatternAndRefusesAnotherTimetable) {
  TFixtureTask task;
  BuildSmallSchool(1);
  TInst &inst = task.Inst();
  inst.FElems.front()->MNT_一周课数Change(QType::正, TWTASInt::Create(1, {1}));
  for (TParket *p : inst.FParkets) p->UnFix();
  inst.FPatts.back()->FParkets.back()->Fix();
  const json locks = inst.WriteToJosn_锁定信息();
  const json placed = inst.SaveToJosn_PattsParkets();
  const auto fixedFlags = [&] {
    std::vector<bool> r;
    for (const TParket *p : inst.FParkets) r.push_back(p->FFixed);
    return r;
  };
  const std::vector<bool> flags = fixedFlags();
  inst.LoadFromJosn_PattsParkets(placed);
  ASSERT_NE(fixedFlags(), flags) << "the reload should have moved pieces in the task's list";
  for (TParket *p : inst.FParkets) p->Fix();
  inst.ReadFromJosn_锁定信息(locks);
  EXPECT_EQ(inst.SaveToJosn_PattsParkets(), placed);
  EXPECT_EQ(inst.WriteToJosn_锁定信息(), locks);

  // Texts that would unlock the locked piece, were they read.
  json none = locks;
  for (json &jo : none) jo["Locks"] = std::string(jo["Locks"].get_ref<const std::string &>().size(), '~');
  const auto changed = [&](const std::function<void(json &)> &f) {
    json j = none;
    f(j);
    return j;
  };
  const json bad[] = {
      changed([](json &j) { j.erase(j.size() - 1); }),
      changed([](json &j) { j.push_back(j.back()); }),
      changed([](json &j) { j[0]["def"] = "0-4"; }),
      changed([](json &j) { j[0]["Q"] = "补"; }),
      changed([](json &j) { j.back()["Locks"] = j.back()["Locks"].get<std::string>() + "~"; }),
      changed([](json &j) { j.back()["Locks"] = std::string(j.back()["Locks"].get<std::string>().size(), 'x'); }),
      changed([](json &j) { j[0].erase("Locks"); }),
      changed([](json &j) { j[0] = 1; }),
      json::object(),
  };
  for (const json &b : bad) {
    SCOPED_TRACE(b.dump().substr(0, 120));
    EXPECT_THROW(inst.ReadFromJosn_锁定信息(b), EZoFault);
    EXPECT_EQ(inst.SaveToJosn_PattsParkets(), placed);
  }
  inst.ReadFromJosn_锁定信息(none);
  EXPECT_EQ(QString::fromStdString(inst.SaveToJosn_PattsParkets().dump()).count(u'&'), 0);
}

// A school of eleven working days (the 14-day cycle), so that a start on day 10 needs a
// five-character token.
TEST(PattJson, DayTenGivesAFiveCharacterToken) {
  TFixtureTask task;
  TGenSpec spec;
  spec.Days = 11;
  GenerateSchool(spec);
  TInst &inst = task.Inst();
  TParket *piece = nullptr;
  for (TParket *p : inst.FWaitingParkets)
    if (p->FPatt->FPigure && p->FPatt->FNOH == 1) piece = p;
  ASSERT_NE(piece, nullptr);
  TDHour *at = TDHour::GetItem(10, 3);
  piece->PutOn(at);
  piece->Fix();
  EXPECT_TRUE(piece->FPatt->CalcJoParkets().contains(u"&1003"_s));
  const json before = inst.SaveToJosn_PattsParkets();
  inst.LoadFromJosn_PattsParkets(before);
  EXPECT_EQ(inst.SaveToJosn_PattsParkets(), before);
}

TEST(PattJson, CombinedItemsReadInAnyOrder) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(2);
  TInst &inst = task.Inst();
  const std::vector<PElean> records = s.Alternating->FEleans;
  const QString def = s.Alternating->CalcJoDef();
  QStringList items = def.mid(1, def.size() - 2).split(u',');
  ASSERT_EQ(items.size(), 2);
  std::reverse(items.begin(), items.end());
  json patts = inst.SaveToJosn_PattsParkets();
  for (json &jo : patts)
    if (QString::fromStdString(jo["def"].get<std::string>()) == def)
      jo["def"] = QString(u"("_s + items.join(u',') + u")"_s).toStdString();
  inst.LoadFromJosn_PattsParkets(patts);
  TPatt *found = nullptr;
  ASSERT_TRUE(TPatt::FindXPatt(QType::正, records, found));
  EXPECT_EQ(found->FParkets.size(), 1u);
}

struct TBadItem {
  const char *Name;
  const char *Q, *Def, *Parkets;  // nullptr: take the first item's
};

const TBadItem KBadItems[] = {
    {"token of length 2", nullptr, nullptr, "~1"},
    {"token of length 3", nullptr, nullptr, "&00"},
    {"token of length 6", nullptr, nullptr, "~10003"},
    {"empty token", nullptr, nullptr, "~,,~"},
    {"unknown lock mark", nullptr, nullptr, "x003"},
    {"join code not a number", nullptr, nullptr, "~0a3"},
    {"join code outside the calendar", nullptr, nullptr, "~902"},
    {"unknown lesson kind", "X", nullptr, nullptr},
    {"position not a number", nullptr, "a-1", nullptr},
    {"position outside the plan items", nullptr, "999-1", nullptr},
    {"no run length", nullptr, "3-", nullptr},
    {"run length not a digit", nullptr, "3-x", nullptr},
    {"run of 0 periods", nullptr, "3-0", nullptr},
    {"week digit 2", nullptr, "3-12", nullptr},
    {"rest too long", nullptr, "3-123", nullptr},
    {"combined item without offset", nullptr, "(3-,4-0)", nullptr},
    {"combined offset outside the day", nullptr, "(3-9,4-0)", nullptr},
    {"empty combined", nullptr, "()", nullptr},
    {"unclosed combined", nullptr, "(3-0,4-0", nullptr},
    {"one record twice", nullptr, "(0-0,0-0)", nullptr},
    {"two items of one class at one offset", nullptr, "(0-0,1-0)", nullptr},
    {"combined item on its class's lesson", nullptr, "(12-0,0-0)", nullptr},
    {"run longer than 4 periods", nullptr, "(1-0,1-1,1-2,1-3,1-4,1-6)", nullptr},
    {"more pieces than the plan item counts", nullptr, nullptr, "~,~,~,~,~,~,~,~,~"},
    {"no pieces where the plan item counts some", nullptr, nullptr, ""},
};

TEST(PattJson, ReadingRefusesWhatTheWriterNeverWritesAndKeepsThePlacement) {
  for (const TBadItem &c : KBadItems) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    BuildSmallSchool(1);
    TInst &inst = task.Inst();
    const json before = inst.SaveToJosn_PattsParkets();
    json bad = before;
    json &jo = bad[0];
    if (c.Q) jo["Q"] = c.Q;
    if (c.Def) jo["def"] = c.Def;
    if (c.Parkets) jo["Parkets"] = c.Parkets;
    EXPECT_THROW(inst.LoadFromJosn_PattsParkets(bad), EZoFault);
    EXPECT_EQ(inst.SaveToJosn_PattsParkets(), before);
  }
}

// A shape the program never builds fails the document's load with what is wrong, and
// leaves the task current before current.
TEST(PattJson, CraftedShapesFailTheLoadWithWhatIsWrong) {
  struct TCase {
    const char *Def;
    const char16_t *Message;
  };
  const TCase cases[] = {
      {"(0-0,1-0)", u"TPatt.Create2: 课型定义“(0-0,1-0)”中高一1班在同一周次节次有两节课"},
      {"(12-0,0-0)", u"TPatt.Create2: 课型定义“(12-0,0-0)”中高一1班在同一周次节次有两节课"},
      {"(1-0,1-1,1-2,1-3,1-4,1-6)", u"TPatt.Create2: 课型定义“(1-0,1-1,1-2,1-3,1-4,1-6)”中数学(高一1班)的连堂超过4节"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Def);
    json doc;
    {
      TFixtureTask task;
      BuildSmallSchool(1, false);
      doc = task.Inst().SaveToJosn(false);
    }
    doc["Patts"].push_back({{"Q", "正"}, {"def", c.Def}, {"Parkets", "~"}});
    TFixtureTask outer;
    try {
      TInst::CreateFromJosn(doc);
      ADD_FAILURE() << "loaded";
    } catch (const EZoFault &e) {
      // The refusal names the item and field it comes from, then the shape's own fault.
      const QString msg = e.message();
      EXPECT_TRUE(msg.startsWith(u"\"Patts\" 第 20 项"_s)) << msg.toStdString();
      EXPECT_TRUE(msg.endsWith(u"\"def\" = \"%1\": "_s.arg(QLatin1StringView(c.Def)) +
                               QString::fromUtf16(c.Message)))
          << msg.toStdString();
    }
    EXPECT_EQ(GInst, &outer.Inst());
  }
}

// A start where the shape has no position, or where another piece sits, is refused: a
// piece never lands on an occupied cell.
TEST(PattJson, ReadingRefusesStartsWithoutPositionOrOnOtherPieces) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(1);
  TInst &inst = task.Inst();
  const json before = inst.SaveToJosn_PattsParkets();
  TParket *placed = inst.FSettledParkets.front();
  const QString code = placed->FPostime->GetJoCode();
  // The double period of 语文 cannot start at the last period of a block (day 0, period 3).
  TPatt *twice = s.Elem(0, u"语文"_s)->FPattSimpleWell[QType::正][2];
  ASSERT_NE(twice, nullptr);
  // Patterns are rebuilt by every load: keep their defs only.
  const QString twiceDef = twice->CalcJoDef(), placedDef = placed->FPatt->CalcJoDef();
  for (const QString &token : QStringList{u"~003"_s, QString(u"~"_s + code)}) {
    SCOPED_TRACE(token.toStdString());
    json bad = before;
    for (json &jo : bad)
      if (QString::fromStdString(jo["def"].get<std::string>()) == (token == u"~003"_s ? twiceDef : placedDef))
        jo["Parkets"] = QString(QString::fromStdString(jo["Parkets"].get<std::string>()) + u","_s + token).toStdString();
    EXPECT_THROW(inst.LoadFromJosn_PattsParkets(bad), EZoFault);
    EXPECT_EQ(inst.SaveToJosn_PattsParkets(), before);
  }
}

}  // namespace
