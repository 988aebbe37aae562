// The service contract, stored-task half: creating, listing, loading, saving, copying,
// activating and deleting tasks, capacity, the run report, and bad input refused with
// nothing changed.
#include <QUrl>
#include <functional>
#include <memory>
#include <zlib.h>

#include "common/error2.h"
#include "common/notifier.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "service/service_store.h"
#include "service/soap_message.h"
#include "tests/service/contract_fixture.h"

using namespace Qt::StringLiterals;

namespace {

const QString U = u"chen"_s;
const QString P = u"密码"_s;
const QString L = u"loc"_s;

QStringList Names(const TBackend &b, const QString &user = U, const QString &pw = P) {
  QStringList r;
  for (const TInstInfo &i : b.Sr()->QueryInstInfos(user, pw, L)) r << i.Name_;
  return r;
}

// The request the program's client would send, with "HOLE" in one of its texts replaced
// by raw XML.
TSrHttpReply PostWithHole(const TBackend &b, const QString &operation, const TSoapValues &args,
                          const QByteArray &xml) {
  const TSoapHttpBody request = EncodeSoapRequest(*FindIsrOperation(operation), args);
  EXPECT_EQ(request.Body.count("HOLE"), 1);
  QByteArray body = request.Body;
  body.replace("HOLE", xml);
  return b.Transport().Post(IsrSoapAction(operation), request.ContentType, body);
}

// The payload with emptyBlocks empty stored blocks (5 bytes each, inflating to nothing)
// between the stream's header and its first block: the same text, padded.
QByteArray Padded(const QByteArray &payload, int emptyBlocks) {
  return payload.left(2) + QByteArray("\x00\x00\x00\xFF\xFF", 5).repeated(emptyBlocks) + payload.mid(2);
}

// The text as a writer that compresses nothing writes it.
QByteArray Uncompressed(const QByteArray &text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  QByteArray out(static_cast<qsizetype>(size), '\0');
  if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(text.constData()),
                static_cast<uLong>(text.size()), 0) != Z_OK)
    throw std::bad_alloc();
  out.truncate(static_cast<qsizetype>(size));
  return out;
}

}  // namespace

TEST_P(ContractTest, TaskPayloadsRoundTripByteForByte) {
  auto b = Start();
  AddUser(*b, U, P);
  const QByteArray payload = SmallSchoolPayload();
  QString answer;
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"高一排课"_s, true, u"新建任务"_s, payload, answer)) << answer.toStdString();
  const QStringList parts = answer.split(u'_');
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].size(), 14);  // YYYYMMDDHHMMSS
  EXPECT_EQ(parts[1], u"高一排课"_s);

  const std::vector<TInstInfo> infos = b->Sr()->QueryInstInfos(U, P, L);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].Name_, u"高一排课"_s);
  EXPECT_EQ(infos[0].CTID_, parts[0]);
  EXPECT_TRUE(infos[0].Living);
  EXPECT_LE(qAbs(infos[0].LastPostTime.secsTo(QDateTime::currentDateTimeUtc())), 60);

  QByteArray loaded;
  ASSERT_TRUE(b->Sr()->LoadInst(U, P, L, u"高一排课"_s, u"打开任务"_s, loaded));
  EXPECT_EQ(loaded, payload);
  ASSERT_TRUE(b->Sr()->LoadInst(U, P, L, u"高一排课"_s.toUpper(), u"存档导出"_s, loaded));  // names fold case
  EXPECT_FALSE(b->Sr()->LoadInst(U, P, L, u"高一排课"_s, u"别的用途"_s, loaded));
  EXPECT_FALSE(b->Sr()->LoadInst(U, P, L, u"没有的任务"_s, u"打开任务"_s, loaded));

  const QByteArray changed = ChangedPayload(payload);
  ASSERT_TRUE(b->Sr()->SaveInst(U, P, L, u"高一排课"_s, changed, answer)) << answer.toStdString();
  ASSERT_TRUE(b->Sr()->LoadInst(U, P, L, u"高一排课"_s, u"打开任务"_s, loaded));
  EXPECT_EQ(loaded, changed);
  EXPECT_FALSE(b->Sr()->SaveInst(U, P, L, u"没有的任务"_s, changed, answer));
  EXPECT_FALSE(answer.isEmpty());

  // An import keeps a name that is taken apart and answers with the stored name.
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"高一排课"_s, false, u"存档导入"_s, payload, answer));
  EXPECT_EQ(answer, u"高一排课(2)"_s);

  QString ctid, name;
  bool living = false;
  ASSERT_TRUE(b->Sr()->LoadInstLatest(U, P, L, u"打开任务"_s, ctid, name, living, loaded));
  EXPECT_EQ(name, u"高一排课(2)"_s);
  EXPECT_FALSE(living);
  EXPECT_EQ(loaded, payload);

  QString newName;
  ASSERT_TRUE(b->Sr()->NewInstNoStoraged(U, P, L, u"新任务"_s, {u"新任务"_s, u"新任务(2)"_s}, newName));
  EXPECT_EQ(newName, u"新任务(3)"_s);
  EXPECT_EQ(Names(*b).size(), 2);
}

// A task made without storing it is named apart from the account's stored tasks and from
// those the program made in this run, whatever their case; a run's list past what any
// school makes is refused, saying why.
TEST_P(ContractTest, AnUnstoredTaskIsNamedApartFromTheRunsTasksUpToABound) {
  auto b = Start();
  AddUser(*b, U, P);
  {
    TServiceStore store(b->DataFolder());
    TTaskRow t;
    t.Id = u"stored"_s;
    t.Code = U;
    t.Name = u"ab(1001)"_s;
    store.InsertTask(t, t.Name, SmallSchoolPayload());
  }
  QStringList made{u"AB"_s};
  for (int i = 2; i <= 1000; ++i) made << (i % 2 ? u"ab(%1)"_s : u"AB(%1)"_s).arg(i);
  QString newName;
  ASSERT_TRUE(b->Sr()->NewInstNoStoraged(U, P, L, u"Ab"_s, made, newName));
  EXPECT_EQ(newName, u"Ab(1002)"_s);
  made << u"ab(1002)"_s;
  try {
    b->Sr()->NewInstNoStoraged(U, P, L, u"Ab"_s, made, newName);
    ADD_FAILURE() << "a list past the bound was taken";
  } catch (const ESrFault &e) {
    EXPECT_EQ(e.message(), u"本次运行已新建的任务过多（1001 个，上限 1000 个），请重新启动程序后再新建任务。"_s);
  }
}

TEST_P(ContractTest, CopiesAreDormantUntilActivatedAndDeletingRemovesOnlyOne) {
  auto b = Start();
  AddUser(*b, U, P);
  const QByteArray payload = SmallSchoolPayload();
  QString answer;
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"甲"_s, true, u"新建任务"_s, payload, answer));
  ASSERT_TRUE(b->Sr()->CopyInst(U, P, L, u"甲"_s, u"乙"_s, answer));
  EXPECT_EQ(answer, u"乙"_s);
  EXPECT_FALSE(b->Sr()->CopyInst(U, P, L, u"没有"_s, u"丙"_s, answer));
  std::vector<TInstInfo> infos = b->Sr()->QueryInstInfos(U, P, L);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].Name_, u"乙"_s);  // newest first
  EXPECT_FALSE(infos[0].Living);
  EXPECT_FALSE(b->Sr()->SaveInst(U, P, L, u"乙"_s, payload, answer));  // dormant
  ASSERT_TRUE(b->Sr()->MakeInstLiving(U, P, L, u"乙"_s, answer));
  EXPECT_TRUE(b->Sr()->SaveInst(U, P, L, u"乙"_s, payload, answer));
  EXPECT_FALSE(b->Sr()->MakeInstLiving(U, P, L, u"没有"_s, answer));
  QByteArray loaded;
  ASSERT_TRUE(b->Sr()->LoadInst(U, P, L, u"乙"_s, u"打开任务"_s, loaded));
  EXPECT_EQ(loaded, payload);
  b->Sr()->DeleteInst(U, P, L, u"甲"_s);
  b->Sr()->DeleteInst(U, P, L, u"没有"_s);  // nothing to delete: no error
  EXPECT_EQ(Names(*b), QStringList{u"乙"_s});
}

TEST_P(ContractTest, AnAccountReachesOnlyItsOwnTasks) {
  auto b = Start();
  AddUser(*b, U, P);
  AddUser(*b, u"other"_s, u"pw2"_s);
  QString answer;
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"甲"_s, true, u"新建任务"_s, SmallSchoolPayload(), answer));
  QByteArray loaded;
  EXPECT_TRUE(Names(*b, u"other"_s, u"pw2"_s).isEmpty());
  EXPECT_FALSE(b->Sr()->LoadInst(u"other"_s, u"pw2"_s, L, u"甲"_s, u"打开任务"_s, loaded));
  EXPECT_FALSE(b->Sr()->SaveInst(u"other"_s, u"pw2"_s, L, u"甲"_s, SmallSchoolPayload(), answer));
  b->Sr()->DeleteInst(u"other"_s, u"pw2"_s, L, u"甲"_s);
  // Another account's password does not open this one.
  EXPECT_THROW(b->Sr()->DeleteInst(U, u"pw2"_s, L, u"甲"_s), ESrFault);
  EXPECT_EQ(Names(*b), QStringList{u"甲"_s});
}

TEST_P(ContractTest, CapacityFollowsTheArchiveFullPolicy) {
  auto b = Start();
  AddUser(*b, U, P, {}, 2);
  const QByteArray payload = SmallSchoolPayload();
  QString answer;
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"一"_s, true, u"新建任务"_s, payload, answer));
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"二"_s, true, u"新建任务"_s, payload, answer));
  // Policy 1 (the default): warn and refuse.
  EXPECT_FALSE(b->Sr()->NewInst(U, P, L, u"三"_s, true, u"新建任务"_s, payload, answer));
  EXPECT_TRUE(answer.contains(u"已满"_s)) << answer.toStdString();
  EXPECT_FALSE(b->Sr()->CopyInst(U, P, L, u"一"_s, u"三"_s, answer));
  EXPECT_EQ(Names(*b).size(), 2);
  // Policy 0: the oldest stored task makes room without a question.
  b->Sr()->任务存档存满处理方式Set(U, P, L, 0);
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"三"_s, true, u"新建任务"_s, payload, answer));
  EXPECT_EQ(Names(*b), (QStringList{u"三"_s, u"二"_s}));
  ASSERT_TRUE(b->Sr()->CopyInst(U, P, L, u"三"_s, u"四"_s, answer));
  EXPECT_EQ(Names(*b), (QStringList{u"四"_s, u"三"_s}));
}

// Making room never deletes the task being copied, and an answer that deleted stored
// tasks names them on a line after the stored name, which stays the first line.
TEST_P(ContractTest, MakingRoomSparesTheTaskCopiedAndTheAnswerNamesWhatItDeleted) {
  auto b = Start();
  AddUser(*b, U, P, {}, 3);
  b->Sr()->任务存档存满处理方式Set(U, P, L, 0);
  const QByteArray payload = SmallSchoolPayload();
  QString answer;
  for (const QString &name : {u"甲"_s, u"乙"_s, u"丙"_s})
    ASSERT_TRUE(b->Sr()->NewInst(U, P, L, name, true, u"存档导入"_s, payload, answer)) << answer.toStdString();
  EXPECT_EQ(answer, u"丙"_s);  // nothing deleted: the name alone

  ASSERT_TRUE(b->Sr()->CopyInst(U, P, L, u"甲"_s, u"甲的备份"_s, answer)) << answer.toStdString();
  EXPECT_EQ(answer, u"甲的备份\n任务存档已满，已自动删除最早的存档：“乙”。"_s);
  EXPECT_EQ(Names(*b), (QStringList{u"甲的备份"_s, u"丙"_s, u"甲"_s}));
  QByteArray loaded;
  EXPECT_TRUE(b->Sr()->LoadInst(U, P, L, u"甲"_s, u"打开任务"_s, loaded));

  // The wizard's answer: the creation identifier and the name, then what was deleted.
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"丁"_s, true, u"新建任务"_s, payload, answer));
  const QStringList lines = answer.split(u'\n');
  ASSERT_EQ(lines.size(), 2) << answer.toStdString();
  EXPECT_TRUE(lines[0].endsWith(u"_丁"_s)) << answer.toStdString();
  EXPECT_EQ(lines[1], u"任务存档已满，已自动删除最早的存档：“甲”。"_s);
  EXPECT_EQ(Names(*b), (QStringList{u"丁"_s, u"甲的备份"_s, u"丙"_s}));

  // A copy that could make room only by deleting its source is refused and deletes
  // nothing, not even an older task deleted first (one stored past the capacity, as
  // an account whose capacity was lowered holds).
  for (const bool pastCapacity : {false, true}) {
    SCOPED_TRACE(pastCapacity);
    auto one = Start();
    AddUser(*one, U, P, {}, 1);
    one->Sr()->任务存档存满处理方式Set(U, P, L, 0);
    ASSERT_TRUE(one->Sr()->NewInst(U, P, L, u"甲"_s, true, u"存档导入"_s, payload, answer));
    QStringList before{u"甲"_s};
    if (pastCapacity) {
      TServiceStore store(one->DataFolder());
      TTaskRow t;
      t.Id = u"older"_s;
      t.Code = U;
      t.Name = u"乙"_s;
      t.LastPostMs = 1;
      store.InsertTask(t, t.Name, payload);
      before << u"乙"_s;
    }
    EXPECT_FALSE(one->Sr()->CopyInst(U, P, L, u"甲"_s, u"甲的备份"_s, answer));
    EXPECT_EQ(answer, u"任务存档已满（容量 1 个），被复制的任务存档不会为腾出空间而被删除，请先删除不再需要的存档。"_s);
    EXPECT_EQ(Names(*one), before);
  }

  // A task an earlier version stored under a name no answer can carry is deleted without
  // its name.
  auto old = Start();
  AddUser(*old, U, P, {}, 1);
  old->Sr()->任务存档存满处理方式Set(U, P, L, 0);
  {
    TServiceStore store(old->DataFolder());
    TTaskRow t;
    t.Id = u"unshowable"_s;
    t.Code = U;
    t.Name = u"乙"_s + QChar(0xFFFF);
    store.InsertTask(t, t.Name, payload);
  }
  ASSERT_TRUE(old->Sr()->NewInst(U, P, L, u"甲"_s, true, u"存档导入"_s, payload, answer)) << answer.toStdString();
  EXPECT_EQ(answer, u"甲\n任务存档已满，已自动删除最早的存档：一个名称无法显示的存档。"_s);
  EXPECT_EQ(Names(*old), QStringList{u"甲"_s});
}

TEST_P(ContractTest, RunReportsAreLogged) {
  auto b = Start();
  AddUser(*b, U, P);
  b->Sr()->ExecInst(U, P, u"北京"_s, u"高一排课"_s, u"呼叫课子数128"_s);
  const auto log = b->Admin().ExecInstLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], (QStringList{U, u"北京"_s, u"高一排课"_s, u"呼叫课子数128"_s}));
  EXPECT_THROW(b->Sr()->ExecInst(U, u"wrong"_s, L, u"高一排课"_s, u"x"_s), ESrFault);
  EXPECT_EQ(b->Admin().ExecInstLog().size(), 1u);
}

TEST_P(ContractTest, BadTaskInputIsRefusedAndChangesNothing) {
  TBackendOptions o;
  o.MaxAttachmentBytes = 64 * 1024;
  o.MaxInflatedBytes = 1024 * 1024;
  auto b = Start(o);
  AddUser(*b, U, P);
  const QByteArray payload = SmallSchoolPayload();
  QString answer;
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"原有"_s, true, u"新建任务"_s, payload, answer));
  QByteArray notJson = JsonTextToZipPayload(u"{ 这不是 JSON"_s);
  QByteArray big(64 * 1024 + 1, 'x');
  // A few kilobytes that inflate past the cap.
  const QByteArray bomb = JsonTextToZipPayload(u"{\"Remarks\": \""_s + QString(600 * 1024, u'x') + u"\"}"_s);
  // The small school with one thing wrong at the top.
  auto changed = [&payload](const std::function<void(nlohmann::ordered_json &)> &change) {
    nlohmann::ordered_json jo;
    QString error;
    ZipAttachmentToJson(payload, jo, error);
    change(jo);
    return JsonToZipAttachment(jo);
  };
  struct TCase {
    const char *What;
    QString Name;
    QByteArray Payload;
    QString Says;
  };
  const TCase cases[] = {
      {"not zlib", u"新"_s, QByteArray("plain bytes"), u"无法读取"_s},
      {"truncated", u"新"_s, payload.left(payload.size() / 2), u"无法读取"_s},
      {"not json", u"新"_s, notJson, u"无法读取"_s},
      {"not a document", u"新"_s, JsonTextToZipPayload(u"[1, 2]"_s), u"不是任务文档"_s},
      {"inflates past the cap", u"新"_s, bomb, u"超过上限"_s},
      {"json but no task", u"新"_s, JsonTextToZipPayload(u"{\"Elems\": 5, \"Patts\": \"x\"}"_s), u"不是任务文档"_s},
      {"no calendar", u"新"_s, changed([](auto &jo) { jo.erase("Calen"); }), u"缺少“Calen”"_s},
      {"a section of another type", u"新"_s, changed([](auto &jo) { jo["Bans"] = nlohmann::ordered_json::object(); }),
       u"“Bans”应为数组"_s},
      {"a number of another type", u"新"_s, changed([](auto &jo) { jo["班维权重"] = "重"; }), u"“班维权重”应为数值"_s},
      {"an unknown school kind", u"新"_s, changed([](auto &jo) { jo["SchoolKind"] = "大学"; }), u"SchoolKind"_s},
      {"a rule setting that is no object", u"新"_s, changed([](auto &jo) { jo["RU教师有课日数多少"] = 1; }),
       u"规则设置"_s},
      {"oversized", u"新"_s, big, u"过大"_s},
      {"empty", u"新"_s, QByteArray(), u"没有收到"_s},
      {"slash", u"../新"_s, payload, u"只能由汉字、英文字母和数字组成"_s},
      {"backslash", u"a\\b"_s, payload, u"只能由汉字、英文字母和数字组成"_s},
      {"bar", u"a|b"_s, payload, u"只能由汉字、英文字母和数字组成"_s},
      {"control", u"a\tb"_s, payload, u"只能由汉字、英文字母和数字组成"_s},
      {"dots", u".."_s, payload, u"只能由汉字、英文字母和数字组成"_s},
      {"padded", u" 新 "_s, payload, u"只能由汉字、英文字母和数字组成"_s},
      {"blank", u"  "_s, payload, u"不能为空"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_FALSE(b->Sr()->NewInst(U, P, L, c.Name, true, u"新建任务"_s, c.Payload, answer));
    EXPECT_TRUE(answer.contains(c.Says)) << answer.toStdString();
    if (c.Name == u"新"_s) {
      EXPECT_FALSE(b->Sr()->SaveInst(U, P, L, u"原有"_s, c.Payload, answer));
      EXPECT_TRUE(answer.contains(c.Says)) << answer.toStdString();
    }
  }
  EXPECT_THROW(b->Sr()->DeleteInst(U, P, L, u"a/b"_s), ESrFault);
  EXPECT_EQ(Names(*b), QStringList{u"原有"_s});
  QByteArray loaded;
  ASSERT_TRUE(b->Sr()->LoadInst(U, P, L, u"原有"_s, u"打开任务"_s, loaded));
  EXPECT_EQ(loaded, payload);
}

// A payload larger than its text can justify (padded with empty blocks) is refused
// wherever it would enter the store: an upload, a save, an import, and a copy of one an
// earlier version stored. One that a writer left uncompressed is taken, and copied.
TEST_P(ContractTest, PayloadsLargerThanTheirTextCanJustifyAreNotStored) {
  TBackendOptions o;
  o.MaxInflatedBytes = 1024 * 1024;
  auto b = Start(o);
  AddUser(*b, U, P);
  const QByteArray payload = SmallSchoolPayload();
  QByteArray text;
  QString answer;
  ASSERT_TRUE(InflatePayload(payload, text, answer)) << answer.toStdString();
  // Past the text by a quarter, and past what any task of the cap could take.
  const QByteArray padded = Padded(payload, static_cast<int>(text.size() / 4) + 300);
  const QByteArray pastAnyTask = Padded(payload, 1024 * 1024 / 4);
  const QByteArray uncompressed = Uncompressed(text);
  ASSERT_GT(uncompressed.size(), text.size());
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"原有"_s, true, u"新建任务"_s, payload, answer)) << answer.toStdString();
  const struct {
    const char *What;
    QByteArray Payload;
    QString Says;
  } cases[] = {
      {"padded", padded, u"任务数据有 %1 字节，解压后却只有 %2 字节"_s.arg(padded.size()).arg(text.size())},
      {"past any task", pastAnyTask, u"比任何任务压缩后能有的大小（1180672 字节）还大"_s},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_FALSE(b->Sr()->NewInst(U, P, L, u"新"_s, true, u"新建任务"_s, c.Payload, answer));
    EXPECT_TRUE(answer.contains(c.Says)) << answer.toStdString();
    EXPECT_FALSE(b->Sr()->NewInst(U, P, L, u"新"_s, false, u"存档导入"_s, c.Payload, answer));
    EXPECT_TRUE(answer.contains(c.Says)) << answer.toStdString();
    EXPECT_FALSE(b->Sr()->SaveInst(U, P, L, u"原有"_s, c.Payload, answer));
    EXPECT_TRUE(answer.contains(c.Says)) << answer.toStdString();
  }
  EXPECT_EQ(Names(*b), QStringList{u"原有"_s});

  // Rows an earlier version took in.
  {
    TServiceStore store(b->DataFolder());
    int n = 0;
    for (const auto &c : cases) {
      TTaskRow t;
      t.Id = u"earlier%1"_s.arg(++n);
      t.Code = U;
      t.Name = QString::fromLatin1(c.What).remove(u' ');
      t.Ctid = u"20200101000000"_s;
      t.Living = true;
      store.InsertTask(t, t.Name.toCaseFolded(), c.Payload);
    }
  }
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_FALSE(b->Sr()->CopyInst(U, P, L, QString::fromLatin1(c.What).remove(u' '), u"副本"_s, answer));
    EXPECT_TRUE(answer.startsWith(u"此任务存档无法复制："_s) && answer.contains(c.Says)) << answer.toStdString();
  }
  EXPECT_EQ(Names(*b).size(), 3);

  ASSERT_TRUE(b->Sr()->SaveInst(U, P, L, u"原有"_s, uncompressed, answer)) << answer.toStdString();
  ASSERT_TRUE(b->Sr()->CopyInst(U, P, L, u"原有"_s, u"副本"_s, answer)) << answer.toStdString();
  QByteArray loaded;
  ASSERT_TRUE(b->Sr()->LoadInst(U, P, L, u"副本"_s, u"打开任务"_s, loaded));
  EXPECT_EQ(loaded, uncompressed);
}

// The service stores only what the program opens: an upload the program's reader
// refuses is refused with the reader's message, on every path that takes one, and what
// was stored stays. In-process the trial read runs inside the program: the user's task
// stays current and untouched, and the reader's notices never reach the user.
TEST_P(ContractTest, TasksTheProgramCannotOpenAreNotStored) {
  auto b = Start();
  AddUser(*b, U, P);
  const QByteArray payload = SmallSchoolPayload();
  nlohmann::ordered_json school;
  QString answer;
  ASSERT_TRUE(ZipAttachmentToJson(payload, school, answer)) << answer.toStdString();
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"原有"_s, true, u"新建任务"_s, payload, answer)) << answer.toStdString();

  class TRecorder final : public TNotifier {
  public:
    void Notify(TNotifyKind, const QString &, const QString &text) override { Texts << text; }
    QStringList Texts;
  } notes;
  TNotifier *const before = SetNotifier(&notes);
  std::unique_ptr<TInst> mine = TInst::CreateFromJosn(school);
  const nlohmann::ordered_json mineBefore = mine->SaveToJosn(false);

  nlohmann::ordered_json disagreeing = school;
  disagreeing["Elems"][0]["正课节数"] = "6";
  const QString says = u"任务数据不是程序能打开的任务：TPatt.LoadItemsFromJosn: \"Patts\" 的课子与教学计划不符："
                       u"语文(高一1班)单周的正课单节课教学计划为 4 个，课子有 3 个"_s;
  const QByteArray bad = JsonToZipAttachment(disagreeing);
  EXPECT_FALSE(b->Sr()->NewInst(U, P, L, u"新"_s, true, u"新建任务"_s, bad, answer));
  EXPECT_EQ(answer, says);
  EXPECT_FALSE(b->Sr()->NewInst(U, P, L, u"新"_s, false, u"存档导入"_s, bad, answer));
  EXPECT_EQ(answer, says);
  EXPECT_FALSE(b->Sr()->SaveInst(U, P, L, u"原有"_s, bad, answer));
  EXPECT_EQ(answer, says);
  EXPECT_EQ(Names(*b), QStringList{u"原有"_s});
  QByteArray loaded;
  ASSERT_TRUE(b->Sr()->LoadInst(U, P, L, u"原有"_s, u"打开任务"_s, loaded));
  EXPECT_EQ(loaded, payload);

  // A task the reader takes with a notice is stored, the notice kept from the user.
  nlohmann::ordered_json noticed = school;
  noticed["Teachers"][0]["RG一天之内课时跨度上限"] = "乱";
  EXPECT_TRUE(b->Sr()->SaveInst(U, P, L, u"原有"_s, JsonToZipAttachment(noticed), answer)) << answer.toStdString();
  EXPECT_TRUE(notes.Texts.isEmpty()) << notes.Texts.join(u'|').toStdString();
  EXPECT_EQ(GInst, mine.get());
  EXPECT_EQ(mine->SaveToJosn(false), mineBefore);
  mine.reset();
  SetNotifier(before);
}

// The program's name entry keeps only letters, digits and ideographs; the service takes
// no other name for a task it stores, whatever client sends it.
TEST_P(ContractTest, NamesTheProgramWouldRefuseAreRefusedForEveryStoredTask) {
  auto b = Start();
  AddUser(*b, U, P);
  const QByteArray payload = SmallSchoolPayload();
  QString answer;
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"原有"_s, true, u"新建任务"_s, payload, answer));
  const QString says = u"只能由汉字、英文字母和数字组成"_s;
  const QString names[] = {u"高一-排课"_s, u"高一 排课"_s, u"高一（1）班"_s, u"排课\U0001F600"_s, u"第1版。"_s};
  for (const QString &name : names) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(b->Sr()->NewInst(U, P, L, name, true, u"新建任务"_s, payload, answer));
    EXPECT_TRUE(answer.contains(says)) << answer.toStdString();
    EXPECT_FALSE(b->Sr()->NewInst(U, P, L, name, false, u"存档导入"_s, payload, answer));
    EXPECT_TRUE(answer.contains(says)) << answer.toStdString();
    EXPECT_FALSE(b->Sr()->CopyInst(U, P, L, u"原有"_s, name, answer));
    EXPECT_TRUE(answer.contains(says)) << answer.toStdString();
    EXPECT_FALSE(b->Sr()->SaveInst(U, P, L, name, payload, answer));
    EXPECT_TRUE(answer.contains(says)) << answer.toStdString();
    QString newName;
    EXPECT_FALSE(b->Sr()->NewInstNoStoraged(U, P, L, name, {}, newName));
  }

  // Text no client can type, sent as a raw message: refused with the message, never
  // echoed back (the answer could not carry it).
  struct TRaw {
    const char *Operation;
    const char *NameParam;
  };
  for (const TRaw &raw : {TRaw{"NewInst", "InstName"}, TRaw{"CopyInst", "NewName"}, TRaw{"SaveInst", "InstName"}}) {
    SCOPED_TRACE(raw.Operation);
    const TSoapOperation &op = *FindIsrOperation(QString::fromLatin1(raw.Operation));
    TSoapValues args;
    args.Set(u"UserCode"_s, U);
    args.Set(u"PW"_s, P);
    args.Set(u"CIPC"_s, L);
    args.Set(u"InstName"_s, u"原有"_s);
    args.Set(QString::fromLatin1(raw.NameParam), u"高一NAMEHOLE排课"_s);
    args.Set(u"Living"_s, true);
    args.Set(u"Purpose"_s, u"新建任务"_s);
    args.Set(u"Attachment"_s, TSoapAttachment{payload});
    TSoapHttpBody request = EncodeSoapRequest(op, args);
    ASSERT_EQ(request.Body.count("NAMEHOLE"), 1);
    request.Body.replace("NAMEHOLE", "&#xFFFF;");
    const TSrHttpReply r = b->Transport().Post("urn:srIntf-ISr#" + QByteArray(raw.Operation), request.ContentType,
                                               request.Body);
    ASSERT_EQ(r.Status, 200) << r.Body.left(2000).toStdString();
    TSoapValues results;
    QString text;
    ASSERT_EQ(DecodeSoapResponse(op, r.ContentType, r.Body, results, text), TSoapAnswer::Ok) << text.toStdString();
    EXPECT_FALSE(results.Bool(u"return"_s));
    EXPECT_TRUE(results.Text(u"Answer"_s).contains(says)) << results.Text(u"Answer"_s).toStdString();
  }
  EXPECT_EQ(Names(*b), QStringList{u"原有"_s});
  // The service's own mark for a taken name is no name to ask for, but a task it names
  // so saves.
  EXPECT_FALSE(b->Sr()->CopyInst(U, P, L, u"原有"_s, u"原有(2)"_s, answer));
  EXPECT_TRUE(answer.contains(says)) << answer.toStdString();
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"原有"_s, true, u"存档导入"_s, payload, answer));
  ASSERT_EQ(answer, u"原有(2)"_s);
  EXPECT_TRUE(b->Sr()->SaveInst(U, P, L, u"原有(2)"_s, ChangedPayload(payload), answer)) << answer.toStdString();
}

// Rows an earlier version stored: one under a name no answer can carry is left out of
// the list and of the latest task (it stays stored, and the rest stays reachable); one
// under a name the program would not give is listed, opens and copies, and saves only
// under a new name.
TEST_P(ContractTest, AnAccountsListOutlivesRowsStoredByEarlierVersions) {
  auto b = Start();
  AddUser(*b, U, P);
  const QByteArray payload = SmallSchoolPayload();
  QString answer;
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"甲"_s, true, u"新建任务"_s, payload, answer));
  const QString unshowable = u"乙"_s + QChar(0xFFFF);
  const QString oldStyle = u"高一-排课"_s;
  {
    TServiceStore store(b->DataFolder());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    int n = 0;
    for (const QString &name : {oldStyle, unshowable}) {
      TTaskRow t;
      t.Id = u"earlier%1"_s.arg(++n);
      t.Code = U;
      t.Name = name;
      t.Ctid = u"20200101000000"_s;
      t.LastPostMs = now + 60000 * n;  // the unshowable one is the newest
      t.Living = true;
      store.InsertTask(t, name.toCaseFolded(), payload);
    }
  }
  EXPECT_EQ(Names(*b), (QStringList{oldStyle, u"甲"_s}));
  QString ctid, name;
  bool living = false;
  QByteArray loaded;
  ASSERT_TRUE(b->Sr()->LoadInstLatest(U, P, L, u"打开任务"_s, ctid, name, living, loaded));
  EXPECT_EQ(name, oldStyle);
  EXPECT_EQ(loaded, payload);

  ASSERT_TRUE(b->Sr()->LoadInst(U, P, L, oldStyle, u"打开任务"_s, loaded));
  EXPECT_FALSE(b->Sr()->SaveInst(U, P, L, oldStyle, payload, answer));
  EXPECT_TRUE(answer.contains(u"复制转存为"_s)) << answer.toStdString();
  ASSERT_TRUE(b->Sr()->CopyInst(U, P, L, oldStyle, u"高一排课"_s, answer)) << answer.toStdString();
  ASSERT_TRUE(b->Sr()->MakeInstLiving(U, P, L, u"高一排课"_s, answer)) << answer.toStdString();
  EXPECT_TRUE(b->Sr()->SaveInst(U, P, L, u"高一排课"_s, ChangedPayload(payload), answer)) << answer.toStdString();
  EXPECT_EQ(Names(*b), (QStringList{oldStyle, u"高一排课"_s, u"甲"_s}));
}

// An upload's refusal quotes what it refuses cut, however large: a payload of a few
// kilobytes may hold a text of millions of characters.
TEST_P(ContractTest, RefusedUploadsQuoteHugeTextsCut) {
  auto b = Start();
  AddUser(*b, U, P);
  nlohmann::ordered_json school;
  QString answer;
  ASSERT_TRUE(ZipAttachmentToJson(SmallSchoolPayload(), school, answer)) << answer.toStdString();
  school["RU" + std::string(1'000'000, 'x')] = 1;
  struct TCase {
    const char *What;
    QByteArray Payload;
    QString Says;
  };
  const TCase cases[] = {
      // The parser stops at the line break, at the end of a string it quotes.
      {"a syntax error in a huge string", JsonTextToZipPayload(u"{\"Remarks\": [\""_s + QString(3'000'000, u'x') + u"\n\"]}"_s),
       u"字符串“\"%1…”"_s.arg(QString(KEchoChars - 1, u'x'))},
      {"a rule setting of a huge key", JsonToZipAttachment(school), u"规则设置“RU%1…”"_s.arg(QString(KEchoChars - 2, u'x'))},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_LT(c.Payload.size(), 64 * 1024);
    EXPECT_FALSE(b->Sr()->NewInst(U, P, L, u"新"_s, true, u"新建任务"_s, c.Payload, answer));
    EXPECT_TRUE(answer.contains(c.Says)) << answer.left(300).toStdString();
    EXPECT_LT(answer.size(), 500);
  }
  EXPECT_TRUE(Names(*b).isEmpty());
}

// A text is never cut at a control character, whichever operation reads it: the call is
// refused with a fault and nothing changes. Line ends and tabs are kept.
TEST_P(ContractTest, TextsHoldingControlCharactersAreRefusedNeverCut) {
  auto b = Start();
  AddUser(*b, U, P);
  const QByteArray payload = SmallSchoolPayload();
  QString answer;
  ASSERT_TRUE(b->Sr()->NewInst(U, P, L, u"任务"_s, true, u"新建任务"_s, payload, answer)) << answer.toStdString();
  struct TCase {
    QString Operation, Param, Text;
    QByteArray Xml;
  };
  const TCase cases[] = {
      {u"NewInst"_s, u"InstName"_s, u"任务HOLE尾"_s, "&#0;"},
      {u"DeleteInst"_s, u"InstName"_s, u"任务HOLEx"_s, "&#0;"},
      {u"SaveInst"_s, u"InstName"_s, u"任务HOLE"_s, "&#x0;"},
      {u"CopyInst"_s, u"NewName"_s, u"任务HOLE"_s, "&#4294967296;"},
      {u"LeaveWord"_s, u"Message"_s, u"留言HOLE"_s, "&#1;"},
      {u"ExecInst"_s, u"Note"_s, u"呼叫课子数HOLE"_s, QByteArray("\x1b", 1)},
      {u"Login2022帐号"_s, u"UserCode"_s, U + u"HOLE"_s, QByteArray("\0", 1)},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Operation.toStdString());
    TSoapValues args;
    args.Set(u"UserCode"_s, U);
    args.Set(u"PW"_s, P);
    args.Set(u"CIPC"_s, L);
    args.Set(u"InstName"_s, u"任务"_s);
    args.Set(u"Living"_s, true);
    args.Set(u"Purpose"_s, u"新建任务"_s);
    args.Set(u"Attachment"_s, TSoapAttachment{ChangedPayload(payload)});
    args.Set(c.Param, c.Text);
    const TSrHttpReply r = PostWithHole(*b, c.Operation, args, c.Xml);
    EXPECT_EQ(r.Status, 500);
    TSoapValues results;
    QString text;
    ASSERT_EQ(DecodeSoapResponse(*FindIsrOperation(c.Operation), r.ContentType, r.Body, results, text),
              TSoapAnswer::Fault);
    EXPECT_TRUE(text.contains(u"控制字符"_s)) << text.toStdString();
  }
  EXPECT_EQ(Names(*b), QStringList{u"任务"_s});
  QByteArray loaded;
  ASSERT_TRUE(b->Sr()->LoadInst(U, P, L, u"任务"_s, u"打开任务"_s, loaded));
  EXPECT_EQ(loaded, payload);
  EXPECT_TRUE(b->Admin().LeaveWordLog().empty());
  EXPECT_TRUE(b->Admin().ExecInstLog().empty());

  const QString lines = u"第一行\r\n第二行\n\t缩进"_s;
  b->Sr()->LeaveWord(U, P, L, lines);
  const std::vector<QStringList> words = b->Admin().LeaveWordLog();
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].value(3), lines);
}

// An answer that cannot be written is the service's fault: nothing is thrown into the
// program that runs the service in-process. The caller's address is answered as given.
TEST(LocalService, AnAnswerThatCannotBeWrittenIsAFault) {
  TBackend b(TTransportKind::InProc);
  const TSoapOperation &op = *FindIsrOperation(u"QueryClientIPCity"_s);
  const TSoapHttpBody request = EncodeSoapRequest(op, {});
  TSoapExchange answer;
  ASSERT_NO_THROW(answer = b.Admin().HandleSoap(request.ContentType, IsrSoapAction(op.Name), request.Body,
                                                u"127.0.0.1\u0001"_s));
  EXPECT_EQ(answer.Status, 500);
  EXPECT_TRUE(answer.Body.contains("soap:Server")) << answer.Body.toStdString();
  TSoapValues results;
  QString text;
  EXPECT_EQ(DecodeSoapResponse(op, answer.ContentType, answer.Body, results, text), TSoapAnswer::Fault);
  EXPECT_TRUE(text.contains(u"服务内部错误"_s)) << text.toStdString();
  // The same call from an address an answer can carry is answered.
  answer = b.Admin().HandleSoap(request.ContentType, IsrSoapAction(op.Name), request.Body, u"127.0.0.1"_s);
  EXPECT_EQ(answer.Status, 200);
}

// The service reads every body up to the largest the HTTP server lets through, and
// refuses a longer one before reading it.
TEST(LocalService, BodiesUpToTheLargestTheServerLetsThroughAreRead) {
  TBackendOptions o;
  o.MaxAttachmentBytes = 1024;
  TBackend b(TTransportKind::InProc, o);
  QString error;
  ASSERT_TRUE(b.Admin().AddAccount(TNewAccount{U, P, {}, 20, false}, error)) << error.toStdString();
  const qsizetype cap = MaxRequestBodyBytes(b.Admin().Options());
  const TSoapOperation &op = *FindIsrOperation(u"NewInst"_s);
  // A NewInst with an attachment past what the service takes, the body made up to bytes
  // after its closing delimiter, where a multipart body may carry what it likes.
  const auto request = [&](qsizetype bytes) {
    TSoapValues v;
    for (const auto &[key, value] : {std::pair{u"UserCode"_s, U}, {u"PW"_s, P}, {u"CIPC"_s, L},
                                     {u"InstName"_s, u"新"_s}, {u"Purpose"_s, u"新建任务"_s}})
      v.Set(key, value);
    v.Set(u"Living"_s, true);
    v.Set(u"Attachment"_s, TSoapAttachment{QByteArray(cap - 64 * 1024, 'x')});
    TSoapHttpBody body = EncodeSoapRequest(op, v);
    body.Body.append(bytes - body.Body.size(), ' ');
    return body;
  };
  {
    const TSoapHttpBody largest = request(cap);
    const TSoapExchange x = b.Admin().HandleSoap(largest.ContentType, IsrSoapAction(op.Name), largest.Body, {});
    ASSERT_EQ(x.Status, 200) << x.Body.left(400).toStdString();
    TSoapValues results;
    QString text;
    ASSERT_EQ(DecodeSoapResponse(op, x.ContentType, x.Body, results, text), TSoapAnswer::Ok) << text.toStdString();
    EXPECT_FALSE(results.Bool(u"return"_s));
    const QString said = results.Text(u"Answer"_s);
    EXPECT_TRUE(said.contains(u"任务数据过大"_s)) << said.toStdString();
  }
  const TSoapHttpBody past = request(cap + 1);
  const TSoapExchange x = b.Admin().HandleSoap(past.ContentType, IsrSoapAction(op.Name), past.Body, {});
  EXPECT_EQ(x.Status, 413);
  EXPECT_TRUE(x.Body.contains(u"请求过大"_s.toUtf8()));
}

TEST_P(ContractTest, MalformedMessagesGetAFault) {
  auto b = Start();
  AddUser(*b, U, P);
  const TSoapOperation &query = *FindIsrOperation(u"QueryInstInfos"_s);
  TSoapValues args;
  args.Set(u"UserCode"_s, U);
  args.Set(u"PW"_s, P);
  args.Set(u"CIPC"_s, L);
  const TSoapHttpBody good = EncodeSoapRequest(query, args);
  QByteArray unknown = good.Body;
  unknown.replace("QueryInstInfos", "DropEverything");
  QByteArray missing = good.Body;
  missing.replace("<PW>", "<Other>").replace("</PW>", "</Other>");
  struct TCase {
    const char *What;
    QByteArray Action, ContentType, Body, Says;
  };
  const QByteArray action = "urn:srIntf-ISr#QueryInstInfos";
  const TCase cases[] = {
      {"not xml", action, "text/xml", "<soap:Envelope", "XML"},
      {"not an envelope", action, "text/xml", "<a/>", "SOAP"},
      {"unknown operation", "urn:srIntf-ISr#DropEverything", "text/xml", unknown, "DropEverything"},
      {"missing parameter", action, "text/xml", missing, "PW"},
      {"action of another operation", "urn:srIntf-ISr#DeleteInst", good.ContentType, good.Body, "SOAPAction"},
      // To an operation that takes an attachment: over HTTP, others are refused from the head.
      {"broken multipart", "urn:srIntf-ISr#TryQueryFirst", "multipart/related; boundary=x", "--x\r\nno end",
       "multipart"},
      {"not soap at all", action, "application/json", "{}", "内容类型"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const TSrHttpReply r = b->Transport().Post(c.Action, c.ContentType, c.Body);
    EXPECT_EQ(r.Status, 500);
    TSoapValues results;
    QString text;
    EXPECT_EQ(DecodeSoapResponse(query, r.ContentType, r.Body, results, text), TSoapAnswer::Fault);
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.Says))) << text.toStdString();
  }
  // The well-formed request still works, and the action of a Chinese-named operation may
  // come percent-encoded (as the description declares it), raw, or not at all: the body
  // names the operation.
  EXPECT_EQ(b->Transport().Post(action, good.ContentType, good.Body).Status, 200);
  const TSoapOperation &cfg = *FindIsrOperation(u"任务存档存满处理方式Set"_s);
  args.Set(u"Mode"_s, 1);
  const TSoapHttpBody set = EncodeSoapRequest(cfg, args);
  const QByteArray encoded = "urn:srIntf-ISr#" + QUrl::toPercentEncoding(u"任务存档存满处理方式Set"_s);
  for (const QByteArray &a : {encoded, u"urn:srIntf-ISr#任务存档存满处理方式Set"_s.toUtf8(), QByteArray()}) {
    SCOPED_TRACE(a.toStdString());
    EXPECT_EQ(b->Transport().Post(a, set.ContentType, set.Body).Status, 200);
  }
}
