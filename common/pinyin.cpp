/*
 * Turns Chinese text into the initial letters of its pinyin. PinyinInitials converts the text to
 * CP936 bytes and walks them, copying ASCII and handing each two-byte character to
 * PinyinInitialOf. That tries the code ranges first, because first-level characters are ordered by
 * reading and a comparison of numbers settles them, then the listed rows through a hash, and last
 * the caller's default. An empty string is the sign between these steps that a lookup found
 * nothing. The hash is built once, on the first character the ranges do not settle, and is only
 * read afterwards.
 */
#include "common/pinyin.h"

#include <QHash>
#include <QStringList>

#include "common/cp936.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace {

// One letter's run of codes. The first range starts at lead byte 176 and trail byte 161: 176 * 256
// + 161 = 45217. The runs ascend without gaps or overlap, each First being one more than the Last
// before it, so a code from 45217 to 55289 matches exactly one of them; a changed bound has to be
// changed in the neighbouring row too.
struct TInitialRange {
  char16_t Letter;
  int First, Last;  // inclusive, on lead byte * 256 + trail byte
};

// First-level GB2312 characters by pinyin; I, U and V begin no syllable.
constexpr TInitialRange CInitialRanges[] = {
    {u'A', 45217, 45252}, {u'B', 45253, 45760}, {u'C', 45761, 46317}, {u'D', 46318, 46825},
    {u'E', 46826, 47009}, {u'F', 47010, 47296}, {u'G', 47297, 47613}, {u'H', 47614, 48118},
    {u'J', 48119, 49061}, {u'K', 49062, 49323}, {u'L', 49324, 49895}, {u'M', 49896, 50370},
    {u'N', 50371, 50613}, {u'O', 50614, 50621}, {u'P', 50622, 50905}, {u'Q', 50906, 51386},
    {u'R', 51387, 51445}, {u'S', 51446, 52217}, {u'T', 52218, 52697}, {u'W', 52698, 52979},
    {u'X', 52980, 53688}, {u'Y', 53689, 54480}, {u'Z', 54481, 55289},
};

// One letter's characters as null-terminated UTF-16 text. The rows are looked up by character and
// not by code, since an order by radical gives the readings no contiguous ranges.
struct TRareRow {
  char16_t Letter;
  const char16_t *List;  // characters separated by single spaces, ending with a space
};

// Every second-level GB2312 character (ordered by radical there) under the initial of
// its reading, except 噢: row O is fixed at its four characters, so 噢 gives the caller's
// default. Rows in alphabetical order; a character listed in two rows takes the earlier
// one.
const TRareRow CRareRows[] = {
    {u'A',
     u"谙 坳 埯 拗 捱 揞 嗷 嗄 嗳 嗌 岙 犴 庵 廒 遨 媪 嫒 骜 瑷 桉 獒 暧 砹 铵 锕 锿 鹌 聱 螯 霭 鏊 鳌 鏖 黯 "},
    {u'B',
     u"匕 孛 匾 俾 傧 勹 亳 禀 冫 阪 陂 邴 邶 弁 畚 坌 坂 苄 茇 荜 荸 菝 萆 葆 蓓 蒡 薜 捭 摒 卟 吡 呗 哔 啵 嘣 岜 豳 狴 饽 庳 "
     u"忭 悖 愎 汴 浜 滗 濞 灞 逋 弼 妣 婊 婢 嬖 孢 骠 缏 缤 玢 璧 杓 槟 檗 殡 瓿 甏 晡 贲 掰 擘 膑 飑 飙 飚 煲 煸 灬 砭 碚 碥 "
     u"礴 畀 钚 钣 钯 钸 钹 铋 锛 镔 镖 镳 秕 鸨 鹁 鹎 瘢 瘭 癍 窆 裱 裨 褙 褓 褊 蝙 笾 筚 箅 篦 簸 舭 舨 襞 粑 醭 蹩 趵 跛 跸 "
     u"踣 龅 鐾 鲅 鳊 鳔 鞴 髀 髌 魃 髟 鬓 埤 "},
    {u'C',
     u"亍 丞 厝 伥 伧 侪 俦 傺 汆 冁 谄 谌 谶 陲 刍 鬯 坼 坻 埕 墀 艹 苌 苁 茌 茈 茺 莼 菖 萃 蒇 蔟 抻 搋 撺 叱 呲 哧 啐 啜 啻 "
     u"嗔 嗤 嘈 嘬 噌 嚓 帱 岑 嵯 彳 徂 徜 猝 猹 舛 饬 馇 廛 忖 忏 忡 怅 怆 怵 怊 恻 惝 惆 悴 憧 憷 阊 汊 涔 淙 漕 潺 澶 宸 辶 "
     u"遄 孱 羼 屮 姹 娼 婵 媸 嫦 骖 骢 骣 绌 巛 琮 琛 璀 璁 璨 杈 杵 枨 枞 柽 楮 棰 槌 榇 槎 榱 樗 檫 殂 辍 辏 昶 晟 晁 觇 毳 "
     u"氅 氚 敕 脞 腠 塍 膪 焯 爨 祠 禅 砗 碜 礤 眵 瞠 钏 钗 铖 铳 锉 锸 镡 镩 镲 矬 鸱 鹑 鹚 痤 瘥 瘛 瘳 衩 裎 褚 褫 皴 耖 虿 "
     u"蚩 蛏 蜍 蝽 螭 螬 蟾 笞 篪 舂 舡 艚 艟 粲 糍 酢 酲 鹾 蹙 踔 踟 踹 蹉 蹰 蹴 躔 龀 龊 雠 鲳 魑 黜 黪 "},
    {u'D',
     u"氐 刂 仃 儋 籴 诋 谛 谠 阽 邸 凼 坫 垤 垌 埭 堞 芏 荻 萏 菪 蔸 耷 揲 甙 叨 呔 咚 咄 哒 哚 啖 啶 喋 嗒 嘟 嗲 嘀 噔 岽 岱 "
     u"峒 嶝 巅 忉 怛 沌 渎 澹 宕 迨 妲 娣 骀 绐 缍 玎 玷 玳 柢 柁 椟 棣 椴 殚 戥 赕 觌 氘 氡 牍 牒 胨 胴 腚 炖 煅 焘 怼 憝 沓 "
     u"砀 砘 砥 硐 碓 碇 碡 碲 礅 磴 盹 眈 睇 钿 铎 铛 铞 铤 铥 铫 锝 镝 镦 镫 瓞 鸫 疔 疸 瘅 癜 癫 窦 裆 裰 褡 耋 耵 聃 蚪 蠹 "
     u"笃 笪 箪 篼 簖 簟 簦 羝 纛 酊 趸 踮 蹀 踱 貂 鲷 鲽 靼 鞑 骶 髑 黛 黩 "},
    {u'E',
     u"噩 谔 垩 苊 莪 萼 呃 愕 屙 婀 轭 腭 锇 锷 鹗 颚 鳄 诶 蒽 摁 佴 迩 珥 铒 鸸 鲕 "},
    {u'F',
     u"匚 俸 偾 匐 凫 阝 邡 郛 酆 垡 芙 芾 苻 茯 莩 菔 葑 蕃 蘩 拊 呋 唪 幞 幡 彷 狒 怫 悱 沣 淝 滏 瀵 艴 妃 孚 驸 绂 绋 绯 枋 "
     u"梵 桴 棼 榧 赙 腓 斐 燔 扉 祓 砜 砝 砩 黻 黼 畈 罘 钫 镄 稃 馥 痱 蚨 蜉 蜚 蝠 蝮 缶 篚 舫 翡 麸 趺 跗 蹯 霏 鲂 鲋 鲱 鲼 "
     u"鳆 鼢 "},
    {u'G',
     u"丐 亘 鬲 丨 睾 嘏 匦 卦 刿 仡 佝 倌 馘 衮 诂 诖 诟 诰 陔 郜 哿 圪 坩 垓 埚 塥 苷 茛 莞 菰 藁 廾 尬 尴 掴 掼 擀 呙 呷 呱 "
     u"咣 哏 哽 嗝 帼 岣 崮 崞 犷 猓 庋 赓 汩 泔 淦 涫 澉 宄 遘 妫 媾 尕 尜 纥 绀 绠 绲 缑 缟 珙 枸 桄 栝 桧 梏 椁 槔 槁 橄 轱 "
     u"戤 旮 旰 杲 晷 赅 觏 牯 牿 搿 虢 肱 胍 胱 膈 臌 彀 毂 戆 矸 硌 磙 瞽 罡 罟 盥 钆 钴 锆 锢 镉 皈 鸪 鸹 鹄 鹳 疳 痼 袼 聒 "
     u"虼 蚣 蛄 蜾 蝈 笱 筻 篝 簋 舸 艮 酐 酤 觚 觥 鲑 鲠 鲧 鲴 鳏 鳜 鞲 鹘 骼 "},
    {u'H',
     u"劐 黉 訇 冱 讧 诃 诙 诨 隍 邗 郇 奂 劾 壑 堠 茴 荟 荭 萑 菡 蒿 蕙 蕻 薨 薅 藿 蘅 撖 擐 攉 咴 哕 唿 喙 嗬 嗥 嗨 嚆 嚯 囫 "
     u"圜 岵 後 徨 猢 獾 夥 馄 怙 惚 隳 闳 阍 阖 阚 沆 泓 洹 洄 浍 浒 浣 湟 溷 潢 滹 漶 濠 瀚 灏 寰 逅 逭 遑 彗 骅 绗 缋 缳 珩 "
     u"珲 琥 璜 桦 桁 槲 轷 昊 曷 晖 晗 肓 胲 觳 烀 焓 煳 戽 扈 祜 恚 砉 盍 钬 铧 铪 锪 锾 镬 皓 瓠 鹕 鹱 瘊 癀 耠 顸 颃 颌 颔 "
     u"颢 虍 虺 蚝 蚶 蚵 蟥 蟪 蠖 笏 篁 篌 糇 翮 醐 醢 踝 斛 鲎 鲩 鳇 骺 鬟 麾 鼾 "},
    {u'J',
     u"丌 亟 乩 厥 刭 剞 劂 冂 伽 佶 佼 倨 偈 儆 僭 僬 僦 讦 讵 诘 谏 谫 谲 卩 卺 阱 郏 鄄 矍 墼 艽 芨 芰 苣 苴 莒 荠 茭 茳 荩 "
     u"菁 堇 菹 菅 葭 蒺 蒹 蕨 蕺 拮 挢 捃 掎 掬 搛 叽 咭 哜 唧 喈 啾 嗟 噘 噍 噤 噱 囝 岌 岬 峤 崛 嵴 徼 狷 獍 獗 馑 廑 憬 阄 "
     u"泾 浃 洎 洚 涓 湫 湔 蹇 謇 迥 迦 迳 遽 彐 屐 屦 弪 妗 姣 婧 婕 孑 孓 骥 绛 缙 缣 缰 畿 玑 珏 珈 琚 瑾 枧 柩 桕 桀 桊 桷 "
     u"楗 椐 楫 榘 榉 槿 橛 橘 殛 戋 戛 戟 戢 戬 炅 赆 赍 觊 觐 牮 犟 犄 犋 犍 毽 敫 肼 胛 胫 腈 腱 飓 齑 旌 爝 扃 恝 矶 碣 礓 "
     u"睑 羁 蠲 钅 钜 铗 锏 锔 锩 镌 镓 镢 嵇 稷 皎 鸠 鹣 鹪 鹫 疖 痂 瘕 瘠 窭 衿 裥 裾 皲 矜 耩 颉 虮 蚧 蛱 蛟 笈 笄 笕 笳 袈 "
     u"羯 糨 暨 翦 赳 趄 豇 醮 醵 趼 跏 跻 跤 跽 踺 踽 蹶 觖 靓 霁 龃 隽 雎 鲒 鲚 鲛 鲣 鲫 鞯 鞫 骱 髻 鬏 麂 麇 "},
    {u'K',
     u"馗 匮 刳 剀 蒯 伉 佧 侉 侃 倥 夔 诓 诳 隗 邝 郐 圹 垲 堀 芤 莰 蒈 蒉 蔻 夼 揆 叩 咔 哐 哙 喹 喟 喾 嗑 岢 崆 狯 忾 恺 恪 "
     u"悝 悃 愦 闶 阃 溘 逵 尻 骒 纩 绔 缂 珂 琨 栲 轲 戡 暌 贶 犒 氪 胩 脍 龛 眍 睽 瞌 瞰 钪 钶 铐 铠 铿 锎 锞 锟 锴 稞 疴 窠 "
     u"裉 聩 颏 蛞 蝰 蝌 筘 箜 篑 醌 跬 龈 鲲 骷 髁 髋 髡 "},
    {u'L',
     u"剌 仂 俪 俚 倮 偻 脔 蠃 羸 冽 诔 郦 酃 坜 垅 垆 埒 塄 墚 苈 茏 苓 荦 莅 莨 蒌 蓠 蒗 蔹 蔺 蓼 藜 奁 尥 捋 捩 摞 撸 叻 呖 "
     u"呤 咧 唠 啉 啷 唳 喱 喽 嘞 嘹 噜 囵 囹 岚 崂 崃 嵝 嶙 徕 猁 猡 獠 廪 愣 懔 闾 阆 泐 泷 泸 泠 泺 洌 浏 涞 渌 溧 漤 漯 潋 "
     u"漉 濑 澧 濂 寮 逦 逯 遛 遴 邋 娈 娌 嫠 嫘 骊 骝 绫 绺 缡 缧 缭 珑 珞 琏 璐 枥 栊 栌 柃 栎 栳 栾 棂 椤 椋 楝 榄 榈 橹 檑 "
     u"檩 殓 轳 轹 辂 辘 辚 瓴 旯 赉 氇 胧 胪 脶 膂 臁 膦 斓 旒 熘 戾 砺 砻 砬 睐 瞵 詈 罱 罹 钌 铑 铹 铼 锂 锊 锍 锒 镂 镏 镙 "
     u"镥 镧 稆 稂 鸬 鸾 鹂 鹨 鹩 鹭 疠 疬 痨 瘌 瘘 瘰 癃 癞 裢 裣 褛 褴 耒 耢 耧 聆 蛎 蛉 蜊 螂 蝼 蠊 蠡 笠 篥 簏 籁 舻 粝 粼 "
     u"翎 趔 酹 醪 醴 跞 踉 躏 躐 雳 雒 銮 鎏 鲈 鲡 鲢 鲮 鳓 鳢 髅 魉 鬣 麟 黧 "},
    {u'M',
     u"乜 芈 仫 侔 袤 冖 冥 谟 谧 邙 劢 勐 坶 墁 茉 苜 茆 苠 茗 荬 莓 蓦 甍 瞢 蘼 扪 咩 咪 哞 唛 喵 嘧 幔 峁 岷 嵋 犸 猕 猸 馍 "
     u"懵 闵 沐 沔 汨 泖 泯 浼 渑 湎 湄 漭 溟 宀 宓 邈 弭 嫫 嬷 缈 缗 缦 缪 珉 瑁 杩 杪 楣 殁 昴 暝 牦 耄 毪 脒 腼 朦 旄 焖 熳 "
     u"祢 愍 懋 懑 淼 硭 礞 眄 眇 眸 瞀 瞑 钔 钼 镅 镆 镘 秣 鹋 鹛 瘼 袂 耱 颟 虻 蛑 蜢 蝥 螨 蟒 蟆 蟊 蠓 蠛 篾 艋 艨 敉 糸 酩 "
     u"蹒 貊 貘 霾 黾 鍪 鳗 鳘 鞔 魅 髦 麽 縻 麋 "},
    {u'N',
     u"廿 孬 鼐 佞 伲 侬 傩 讷 陧 坭 垴 埝 艿 茑 萘 蘖 捺 搦 攮 咛 呶 哝 喏 喃 嗫 嗯 囔 囡 狃 猊 猱 馕 忸 怩 甯 弩 妞 胬 嬲 孥 "
     u"驽 瑙 柰 楠 辇 昵 曩 肭 脲 腩 旎 恧 恁 硇 睨 钕 铌 铙 锘 镎 黏 疒 衲 耨 聍 颞 蛲 蝻 臬 衄 袅 赧 蹑 鲇 鲵 鲶 "},
    {u'O',
     u"讴 怄 瓯 耦 "},
    {u'P',
     u"丕 丿 叵 剽 仳 俜 俳 匍 裒 谝 陴 邳 郫 鄱 圮 埤 堋 鼙 芘 苤 葩 蒎 匏 拚 掊 擗 哌 辔 嘌 嘭 噗 噼 帔 狍 庀 庖 怦 爿 泮 淠 "
     u"湓 溥 滂 濮 逄 姘 娉 媲 嫔 嫖 骈 纰 缥 珀 璞 枇 杷 枰 榀 殍 甓 攴 牝 犏 氆 氕 攵 胼 脬 旆 睥 瞟 罴 钋 钷 铍 锫 镤 镨 皤 "
     u"疱 癖 袢 襻 疋 颦 蚍 蜱 螃 螵 蟛 蟠 笸 筢 翩 醅 蹁 蹼 貔 霈 鲆 "},
    {u'Q',
     u"亓 劁 俅 俟 倩 佥 诎 诠 诮 谯 阡 邛 郄 劬 凵 巯 圻 芊 芎 芑 芩 芡 芪 苘 茕 茜 荞 荃 萁 萋 葜 葺 蕖 蕲 蘧 掮 揿 吣 嗪 嘁 "
     u"噙 圊 屺 岍 岐 岖 衢 犭 犰 悭 悛 惬 愀 慊 憔 阒 阕 阙 丬 戕 汔 淇 溱 骞 搴 褰 逑 逡 遒 妾 嫱 骐 绮 绻 缱 缲 琪 琦 璩 杞 "
     u"桤 椠 楸 樯 槭 檠 樵 檎 辁 戗 耆 赇 觑 挈 氍 肷 朐 炝 祛 祺 悫 愆 憩 硗 碛 磬 磲 畎 钤 铨 锓 锖 锲 锵 镪 鸲 癯 穹 袷 襁 "
     u"颀 虔 虬 蚯 蛩 蛐 蛴 蜣 蜻 蜞 蜷 蝤 螓 蠼 罄 筇 筌 箐 箧 箝 衾 裘 羟 糗 綦 綮 麴 跫 跄 跷 蹊 謦 瞿 銎 鲭 鳅 鳍 鞒 髂 鬈 "
     u"麒 黢 黥 鼽 "},
    {u'R',
     u"亻 仞 偌 芮 苒 荛 荏 葚 蓐 蕤 薷 嚅 嵘 狨 饪 洳 溽 濡 娆 缛 枘 桡 榕 轫 肜 朊 禳 睿 铷 稔 穰 衽 襦 颥 蚋 蚺 蝾 箬 糅 蹂 "
     u"鞣 髯 "},
    {u'S',
     u"卅 啬 厍 厮 剡 仨 倏 佘 夙 兕 凇 讪 诜 谂 谇 谡 谥 鄯 劭 叟 厶 塾 埏 垧 埘 埽 芟 苕 荪 莳 荽 莘 菘 菽 蓍 蒴 蔌 薮 扌 摅 "
     u"搠 搡 弑 咝 哂 唢 唼 唰 嗖 嗉 嗦 嗍 嗾 噻 崧 嵊 嵩 彡 狩 狲 狻 猞 飧 饣 馊 馓 忪 悚 愫 闩 氵 汜 沭 泗 涑 淞 渖 涮 溲 滠 "
     u"澍 澌 潸 潲 濉 邃 妁 姒 姗 姝 娑 嬗 孀 驷 骟 纟 纾 绱 绶 缌 缫 桫 椹 榫 槊 殇 轼 贳 挲 毵 毹 胂 脎 腧 臊 膻 歃 歙 飒 飕 "
     u"殳 炻 熵 燧 礻 祀 磉 眚 眭 睃 睢 瞍 畲 钐 铄 铈 铩 铯 锶 锼 矧 秫 穑 鸶 疝 痧 瘙 竦 耜 颡 蛳 蜃 蛸 螋 螫 蟀 蟮 舐 笙 笥 "
     u"筮 筲 簌 舢 艄 艏 裟 羧 糁 豉 酾 豕 跚 觞 觫 霎 隼 稣 鲥 鲨 鲺 鳋 鳝 麝 "},
    {u'T',
     u"乇 鼗 佟 佗 佻 倜 傥 僮 仝 氽 亠 邰 郯 坨 堍 荑 茼 莛 荼 萜 菟 葶 薹 抟 掭 忒 啕 嗵 帑 饧 饨 庹 恸 悌 忝 闼 阗 沲 沱 洮 "
     u"溻 溏 潼 逖 遢 彖 婷 绨 缇 瑭 韬 柝 梃 榻 樘 橐 殄 昙 暾 肽 豚 滕 炱 煺 祧 忑 忐 慝 砼 砣 町 畋 疃 钍 钛 钭 钽 铊 铴 铽 "
     u"锬 镗 鹈 窕 裼 耥 覃 蜓 蜩 螗 螳 笤 箨 羰 粜 酡 酴 醍 醣 趿 跎 跆 霆 龆 鼍 鲐 鲦 鳎 骰 餮 饕 髫 "},
    {u'W',
     u"兀 刎 剜 罔 佤 仵 倭 偎 诿 阢 隈 邬 圩 圬 芄 芴 莴 菀 葳 蓊 薇 蕹 呒 唔 囗 帏 帷 幄 崴 嵬 猥 猬 庑 怃 忤 惘 闱 阌 汶 沩 "
     u"洧 浯 涠 渥 寤 迕 逶 妩 娲 娓 婺 骛 纨 绾 玮 玟 琬 璺 韪 杌 辋 軎 牾 肟 脘 腽 炜 焐 煨 硪 畹 鹉 鹜 痦 痿 蜈 蜿 艉 雯 龌 "
     u"鋈 鲔 魍 鼯 喔 "},
    {u'X',
     u"囟 偕 僖 儇 兮 巽 亵 冼 诩 谑 谖 陉 隰 郗 勖 勰 燮 埙 馨 芗 苋 荇 荀 荥 荨 莶 菥 葙 葸 萱 蓰 蓿 蕈 薤 薰 藓 奚 揎 撷 擤 "
     u"哓 咻 唏 岘 岫 峋 崤 徇 徙 狎 猃 獬 獯 饩 饷 馐 庥 庠 廨 忄 恂 悻 阋 泫 洫 洵 浔 浠 淅 渫 溆 渲 溴 潇 漩 瀣 逍 遐 暹 邂 "
     u"屣 娴 嬉 骁 骧 绁 绡 缃 缬 顼 玺 瑕 璇 枭 柙 枵 栩 楦 榭 榍 樨 昕 暄 曛 曦 觋 氙 欷 歆 炫 煊 燹 煦 熹 祆 禊 禧 泶 硎 硖 "
     u"碹 盱 铉 镟 皙 鸺 鹇 痃 痫 穸 窨 胥 蚬 蜥 螅 蟋 蟓 罅 筅 筱 箫 舄 舾 羲 籼 粞 糈 翕 酰 醑 醯 醺 踅 跣 跹 躞 貅 霰 鑫 鲞 "
     u"鲟 鳕 魈 飨 髹 黠 鼷 "},
    {u'Y',
     u"禺 夭 爻 胤 毓 厣 靥 赝 卣 刈 劓 伛 伢 攸 佚 侑 佾 俨 俣 俑 偃 龠 兖 嬴 讠 诒 谀 谒 谕 谳 邺 郓 郢 郾 鄢 鄞 廴 壅 圯 垭 "
     u"垠 垸 埸 堙 塬 墉 懿 芫 芸 苡 茚 茔 莠 莜 莸 莺 萸 菸 萦 蓥 蓣 薏 弈 奕 尢 挹 揶 揠 揄 掾 撄 弋 吖 吆 呓 吲 呦 咦 咿 唷 "
     u"喁 喑 嘤 噫 囿 圄 圉 岈 峄 崦 崾 嵛 嶷 徉 徭 狁 狳 狺 猗 夤 饫 饴 馀 庾 膺 怏 怿 怡 恹 恽 悒 愠 慵 闫 阈 沅 泱 洇 湮 滟 "
     u"滢 潆 漪 瀛 瀹 宥 迓 迤 鬻 妍 妪 妤 娅 媛 嫣 驿 纡 纭 缢 幺 邕 琊 珧 瑛 琰 瑜 瑗 璎 韫 杳 柚 桠 楹 樾 橼 檐 猷 殒 殪 轶 "
     u"轺 昀 昱 晔 晏 曜 贻 觎 氩 氤 氲 牖 爰 刖 肴 胭 腌 腴 媵 欤 欹 於 旖 炀 烨 烊 焱 煜 熨 熠 燠 恙 肀 聿 砑 眢 眙 睚 罨 钇 "
     u"钰 钺 铕 铘 铟 镒 镛 镱 甬 鸢 鹆 鹞 鹦 鹬 疣 痖 痍 瘐 瘀 瘗 瘿 瘾 癔 翊 窈 窬 窳 衤 颍 蚓 蚰 蚴 蛘 蜮 蜴 蝓 蝣 螈 罂 竽 "
     u"筵 筠 箢 臾 舁 舣 羿 翳 繇 酏 酽 雩 霪 龉 鼋 鱿 鳐 鳙 鞅 魇 餍 饔 黝 黟 鼬 鼹 阏 "},
    {u'Z',
     u"卮 丶 仄 赜 仉 伫 侏 倬 偬 俎 冢 诏 诤 诹 诼 谘 谪 谮 谵 阼 陟 陬 郅 邾 鄣 鄹 圳 埴 芷 苎 茱 荮 蓁 蕞 奘 拶 揸 搌 摭 摺 "
     u"撙 擢 攥 吒 咂 咤 哳 唣 唑 啧 啭 啁 帙 帻 幛 峥 崽 嵫 嶂 徵 獐 夂 馔 忮 怍 惴 浈 洙 浞 渚 涿 潴 濯 迮 彘 咫 姊 妯 嫜 孳 "
     u"驵 驺 骓 骘 纣 绉 缁 缒 缜 缯 缵 甾 璋 瓒 杼 栉 柘 枳 栀 桎 桢 梓 棹 楱 楂 榛 槠 橥 樽 轵 轸 轾 辄 辎 臧 甑 昃 昝 贽 赀 "
     u"赈 肫 胄 胙 胗 胝 朕 腙 膣 旃 炷 祉 祚 祗 祯 禚 恣 斫 砟 砦 磔 黹 眦 畛 罾 钊 钲 铢 铮 锃 锱 镞 镯 锺 雉 秭 稹 鸩 鸷 鹧 "
     u"痄 疰 痣 瘃 瘵 窀 褶 耔 颛 蚱 蛭 蜇 螽 蟑 竺 笊 笫 笮 筝 箦 箸 箴 簪 籀 舯 舳 舴 粢 粽 糌 翥 絷 趑 趱 赭 酎 酯 跖 踬 踯 "
     u"踵 躅 躜 豸 觜 觯 訾 龇 隹 錾 鲰 鲻 鳟 髭 麈 齄 "},
};

// Character -> letter of the first row that lists it.
const QHash<char16_t, char16_t> &RareIndex() {
  // A function-local static is initialized once even when several threads arrive together, and the
  // others wait for it. Later calls return the same finished hash, so the reference stays valid
  // until static objects are destroyed at exit.
  static const QHash<char16_t, char16_t> index = [] {
    QHash<char16_t, char16_t> h;
    for (const TRareRow &row : CRareRows) {
      // The space that ends each row would otherwise give an empty last part.
      for (const QString &c : QString::fromUtf16(row.List).split(u' ', Qt::SkipEmptyParts)) {
        // The contains test lets the earlier row win, because insert would replace the stored
        // letter: 埤 stands under both B and P and keeps B. Entries must be a single UTF-16 unit;
        // one that needs a surrogate pair, or two characters with no space between them, would be
        // skipped silently.
        if (c.size() == 1 && !h.contains(c[0].unicode())) h.insert(c[0].unicode(), row.Letter);
      }
    }
    return h;
  }();
  return index;
}

}  // namespace

// Matches the first two bytes, read as one big-endian number, against the ranges; further bytes
// are ignored. Empty input and a code outside the ranges both give an empty string. A lone ASCII
// byte finds nothing: "A" gives 65 * 256 = 16640, below the first range.
QString PinyinInitialOfCode(const QByteArray &aChar) {
  if (aChar.isEmpty()) return {};
  // Where char is signed, byte 176 would read as -80 without the cast and the sum would miss the
  // ranges.
  const int lead = static_cast<unsigned char>(aChar[0]);
  const int trail = aChar.size() > 1 ? static_cast<unsigned char>(aChar[1]) : 0;
  const int v = lead * 256 + trail;
  for (const TInitialRange &r : CInitialRanges) {
    if (v >= r.First && v <= r.Last) return QString(QChar(r.Letter));
  }
  return {};
}

// Decodes the bytes to a UTF-16 character and looks it up in the hash. 亍, for instance, has bytes
// 216 and 161, code 55457, which lies above the last range; here it is found in row C.
QString PinyinInitialOfRareChar(const QByteArray &aChar) {
  const QChar ch = FromCp936Char(aChar.left(2));
  // A null character stands for no usable decoding and ends the search before the hash is touched.
  if (ch.isNull()) return {};
  const auto it = RareIndex().constFind(ch.unicode());
  if (it == RareIndex().constEnd()) return {};
  return QString(QChar(it.value()));
}

// The cheap range test goes first, so the hash is consulted only for what it leaves open. aDefault
// is returned as given, whether empty or longer than one letter.
QString PinyinInitialOf(const QByteArray &aChar, const QString &aDefault) {
  QString r = PinyinInitialOfCode(aChar);
  if (r.isEmpty()) r = PinyinInitialOfRareChar(aChar);
  if (r.isEmpty()) r = aDefault;
  return r;
}

// Letters and digits in ASCII keep their place and case among the initials: "a中1" gives "aZ1", as
// 中 has code 54992, inside the range of Z.
QString PinyinInitials(const QString &aText, const QString &aDefault) {
  const QByteArray bytes = ToCp936(aText);
  QString result;
  // Room for one letter per character; a longer default merely makes the string grow.
  result.reserve(aText.size());
  qsizetype i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // This test is valid only at the start of a character, because a CP936 trail byte may itself
    // be below 0x80.
    if (b < 0x80) {
      result += QChar(static_cast<char16_t>(b));
      ++i;
    } else {
      // At the end of the bytes mid returns what is left, so a lead byte without its trail byte is
      // passed on alone.
      result += PinyinInitialOf(bytes.mid(i, 2), aDefault);
      // Stepping over both bytes keeps a low trail byte from being copied as ASCII on the next
      // turn. After a lone last byte i ends one past the size, which the loop condition allows
      // for.
      i += 2;
    }
  }
  return result;
}
