#pragma once
// Helpers of the individual-view tests: a shown main window with one tab over a small
// school, a generated school or a task file, switched to one object's timetable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

#include "tests/workspace/studio_fixture.h"
#include "tools/school_gen/school_gen.h"
#include "workspace/individual_chart.h"
#include "workspace/side_area.h"
#include "workspace/studio_form.h"

namespace individual_fixture {

inline std::unique_ptr<TInst> LoadTaskFile(const QString &path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  const auto jo = nlohmann::ordered_json::parse(f.readAll().toStdString());
  return TInst::CreateFromJosn正式(jo, false, u'地', QString(), QStringLiteral("fixture"), true);
}

inline std::unique_ptr<TInst> Generated(const TGenSpec &spec) {
  auto inst = std::make_unique<TInst>();
  GenerateSchool(spec);
  inst->FLiving = true;
  return inst;
}

// The tab shown in its window, switched to the individual timetable of obj.
inline void ShowIndividual(TStudioFixture &f, TViewDim dim, const TCBTRObj &obj) {
  f.Main().resize(1200, 800);
  f.Main().show();
  QApplication::processEvents();
  f.Tab().课表视图Go(TViewKind::分详, dim, obj);
  QApplication::processEvents();
}

inline 分表::TScrb *Chart(TStudioFixture &f) {
  return dynamic_cast<分表::TScrb *>(f.Tab().StudioForm()->F分表Scrb);
}
inline 分表::TScrbAssist *Side(TStudioFixture &f) {
  return dynamic_cast<分表::TScrbAssist *>(f.Tab().StudioForm()->F分表ScrbAssist);
}

}  // namespace individual_fixture
