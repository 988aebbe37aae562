// The two-week small school, placed, as a task document: the fixture that `zotool cells`
// is checked on. The committed file must equal what the model writes
// (ZO_WRITE_FIXTURES=1 rewrites it).
#include <gtest/gtest.h>

#include <QString>
#include <nlohmann/json.hpp>

#include "model/inst.h"
#include "model/task_document.h"
#include "model/task_payload.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

TEST(PlacementSmallSchoolDoc, CommittedFixtureIsWhatTheModelWrites) {
  QString text;
  {
    TFixtureTask task;
    const TSmallSchool school = BuildSmallSchool(2, true);
    ASSERT_NE(school.Alternating, nullptr);
    text = JsonToDocumentText(task.Inst().SaveToJosn(false));
  }
  const QString path = QStringLiteral(ZO_ENGINE_FIXTURES) + u"/small_school_2w.json"_s;
  QString error;
  if (qEnvironmentVariableIsSet("ZO_WRITE_FIXTURES")) {
    ASSERT_TRUE(WriteFileAtomically(path, text.toUtf8(), error)) << error.toStdString();
  }
  QByteArray committed;
  ASSERT_TRUE(ReadWholeFile(path, 64 * 1024 * 1024, committed, error)) << error.toStdString();
  EXPECT_EQ(QString::fromUtf8(committed), text)
      << "run with ZO_WRITE_FIXTURES=1 to rewrite " << path.toStdString();
}
