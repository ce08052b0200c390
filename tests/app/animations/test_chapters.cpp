// The chapter data readers, what a page may reach, and the start-up switch,
// without the web engine running.
#include "app/animations/chapters.h"
#include "app/animations/wall.h"

#include "fixtures/web.h"

#include <QFile>
#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <thread>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using app::allowed_url;
using stability::Json;

// Shared ground for the tests that use the data folder. The folder is built once for the whole
// suite, so a test that changes a file or renames a folder has to put it back before it ends, or
// the tests that run later see the change. Replaced does this for a single file.
class ChapterData : public ::testing::Test {
protected:
    // Adds files that exist but must be refused, and one link that must be accepted. Since the
    // refused targets are really there, a refusal cannot be put down to a missing file.
    static void SetUpTestSuite()
    {
        const QString root = web_test::data_root();
        const fs::path data = root.toStdString();
        const fs::path outside = web_test::sandbox().path();
        write(data / "practice.json", "{}");
        // A comparison of path beginnings that ignores the separator would let this folder
        // through: "animations-evil" starts with "animations".
        write(data / "animations-evil" / "secret.txt", "SECRET");
        write(outside / "outside.txt", "SECRET");
        // With an error code the calls do not throw, for instance when the links already stand
        // there from an earlier run of this set-up in the same folder. link-out.txt lies inside
        // the allowed folder and leads out of it, while link-in.html stays within: where a link
        // ends decides, not that it is a link.
        std::error_code ec;
        fs::create_symlink(outside / "outside.txt", data / "animations" / "link-out.txt", ec);
        fs::create_symlink(data / "animations" / "ch01.html", data / "animations" / "link-in.html", ec);
    }

    static void write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        QFile file(QString::fromStdString(path.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Replaces a file of the animations folder for one test, putting the
    // fixture's own back afterwards (or removing it when it had none).
    class Replaced {
    public:
        // With text the file is written anew, with nullopt it stays missing, and an empty string
        // gives an empty file, which is a different case. The old bytes are read before the
        // removal. m_saved stays unset when there was no file, which is how the destructor tells
        // whether to write one back.
        Replaced(const QString& name, const std::optional<std::string>& text)
            : m_path(web_test::in_data(QStringLiteral("animations/") + name))
        {
            QFile file(m_path);
            if (file.open(QIODevice::ReadOnly)) {
                m_saved = file.readAll();
            }
            QFile::remove(m_path);
            if (text) {
                write(m_path.toStdString(), *text);
            }
        }
        ~Replaced()
        {
            QFile::remove(m_path);
            if (m_saved) {
                write(m_path.toStdString(), m_saved->toStdString());
            }
        }

    private:
        QString m_path;
        std::optional<QByteArray> m_saved;
    };

    static QUrl file_url(const QString& relative) { return QUrl::fromLocalFile(web_test::in_data(relative)); }
    // A file URL as text, every character that needs it encoded.
    static QString encoded(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }
};

// ---------------------------------------------------------------------------
// The start-up switch and the dead proxy

TEST(ResolverRule, IsAddedOnceAndNeverOverAnotherHostRule)
{
    const QByteArray rule = app::RESOLVER_RULE;
    EXPECT_EQ(rule, "--host-resolver-rules=\"MAP * ~NOTFOUND\"");
    EXPECT_EQ(app::with_resolver_rule(""), rule);
    EXPECT_EQ(app::with_resolver_rule("   "), rule);
    EXPECT_EQ(app::with_resolver_rule("--no-sandbox"), "--no-sandbox " + rule);
    EXPECT_EQ(app::with_resolver_rule(app::with_resolver_rule("--no-sandbox")), "--no-sandbox " + rule);
    // A host rule already given is left alone even though it maps to another address: the presence
    // of the switch counts, not its value.
    const QByteArray own = "--disable-gpu --host-resolver-rules=\"MAP * 127.0.0.1\"";
    EXPECT_EQ(app::with_resolver_rule(own), own);
}

TEST(ResolverRule, TheWebRtcPolicyIsAddedOnceAndComesLast)
{
    const QByteArray policy = app::WEBRTC_POLICY;
    EXPECT_EQ(policy, "--force-webrtc-ip-handling-policy=disable_non_proxied_udp");
    EXPECT_EQ(app::with_webrtc_policy(""), policy);
    EXPECT_EQ(app::with_webrtc_policy("  "), policy);
    EXPECT_EQ(app::with_webrtc_policy("--disable-gpu"), "--disable-gpu " + policy);
    EXPECT_EQ(app::with_webrtc_policy("--disable-gpu " + policy), "--disable-gpu " + policy);
    // A weaker policy given before, or after ours, is overruled by the one
    // that comes last; a policy that merely begins like ours is another.
    const QByteArray weaker = "--force-webrtc-ip-handling-policy=default";
    // Unlike the host rule, an existing policy does not stop the addition. Only flags that already
    // end in our policy are left as they are: "policy weaker" becomes "policy weaker policy",
    // while "weaker policy" is unchanged.
    EXPECT_EQ(app::with_webrtc_policy(weaker), weaker + ' ' + policy);
    EXPECT_EQ(app::with_webrtc_policy(policy + ' ' + weaker), policy + ' ' + weaker + ' ' + policy);
    EXPECT_EQ(app::with_webrtc_policy(weaker + ' ' + policy), weaker + ' ' + policy);
    // The last flag has to equal the policy whole; comparing only its beginning would take the
    // longer one for ours and add nothing.
    EXPECT_EQ(app::with_webrtc_policy(policy + "X"), policy + "X " + policy);
}

// Checks the process-wide effects of wall_off_chromium(), the environment variable and the
// application proxy. The checks on the way are EXPECTs, so a failed one does not return early and
// the variable is still put back at the end.
TEST(ResolverRule, WallOffSetsTheEnvironmentAndTheDeadProxy)
{
    const QByteArray saved = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // An unset variable and an empty one both read as an empty array, so this flag is needed to
    // put back the right one of the two.
    const bool was_set = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray both = QByteArray(app::RESOLVER_RULE) + ' ' + app::WEBRTC_POLICY;

    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    app::wall_off_chromium();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), both);
    app::wall_off_chromium();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), both);

    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    app::wall_off_chromium();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--disable-gpu " + both);

    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE x\"");
    app::wall_off_chromium();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
              "--host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE x\" " + QByteArray(app::WEBRTC_POLICY));

    // Port 1 on the loopback address: a request sent to this proxy does not leave the machine.
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxy.hostName(), "127.0.0.1");
    EXPECT_EQ(proxy.port(), 1);

    if (was_set) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", saved);
    } else {
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    }
}

// ---------------------------------------------------------------------------
// What a page may reach

TEST_F(ChapterData, AllowedRootsAreTheRealAnimationsAndFontsFolders)
{
    // An ASSERT, as the next two lines index into the list. The roots are expected in canonical
    // form, with links and ".." resolved, since two paths can only be compared reliably when both
    // are in that form.
    const QStringList roots = app::allowed_roots();
    ASSERT_EQ(roots.size(), 2);
    EXPECT_EQ(roots[0], QFileInfo(web_test::in_data("animations")).canonicalFilePath());
    EXPECT_EQ(roots[1], QFileInfo(web_test::in_data("fonts")).canonicalFilePath());
}

TEST_F(ChapterData, AllowedUrlKeepsToTheChapterAndTypefaceFiles)
{
    const QString animations = web_test::in_data("animations");
    const QString font = web_test::in_data("fonts/AtkinsonHyperlegible-Regular.ttf");
    QUrl with_query = file_url("animations/ch01.html");
    with_query.setQuery(QStringLiteral("load=3"));
    // Data and qrc URLs pass; the network schemes and about do not. A file URL has to lead, once
    // links and dots are resolved, to something that exists at or below one of the two roots:
    // ch39.html is refused as missing although its folder is allowed. practice.json is approached
    // in three ways, as a plain path, as URL text and with encoded dots. The row in capitals swaps
    // the first four letters, "file", for "FILE".
    const struct {
        const char* what;
        QUrl url;
        bool allowed;
    } cases[] = {
        {"a data URL", QUrl("data:text/html,<p>x</p>"), true},
        {"a resource", QUrl("qrc:/corvalen/reading/slower_motion.js"), true},
        {"http", QUrl("http://127.0.0.1:9/blocked.png"), false},
        {"https", QUrl("https://example.org/"), false},
        {"ftp", QUrl("ftp://example.org/file"), false},
        {"about", QUrl("about:blank"), false},
        {"a web socket", QUrl("ws://127.0.0.1:9/"), false},
        {"a chapter page", file_url("animations/ch01.html"), true},
        {"a chapter page with its load serial", with_query, true},
        {"a scheme in capitals", QUrl("FILE" + encoded(animations + "/ch01.html").mid(4)), true},
        {"the animations folder itself", QUrl::fromLocalFile(animations), true},
        {"a typeface file", QUrl::fromLocalFile(font), true},
        {"the fonts folder", file_url("fonts"), true},
        {"a symbolic link to a chapter page", file_url("animations/link-in.html"), true},
        {"a missing chapter page", file_url("animations/ch39.html"), false},
        {"climbing out with ..", QUrl::fromLocalFile(animations + "/../practice.json"), false},
        {"climbing out, written in the URL", QUrl(encoded(animations) + "/../practice.json"), false},
        {"climbing out, the dots encoded", QUrl(encoded(animations) + "/%2E%2E/practice.json"), false},
        {"a folder beside it that begins alike", file_url("animations-evil/secret.txt"), false},
        {"a symbolic link out of the folder", file_url("animations/link-out.txt"), false},
        {"the data folder", QUrl::fromLocalFile(web_test::data_root()), false},
        {"a system file", QUrl::fromLocalFile("/etc/passwd"), false},
        {"a Windows system file", QUrl("file:///C:/Windows/win.ini"), false},
        {"an empty file URL", QUrl("file:"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allowed_url(c.url), c.allowed) << c.what << ": " << c.url.toString().toStdString();
    }
}

TEST_F(ChapterData, RootsAreWorkedOutAfreshOnEveryCheck)
{
    const QString fonts = web_test::in_data("fonts");
    const QString moved = web_test::in_data("fonts-away");
    const QUrl font = QUrl::fromLocalFile(fonts + "/AtkinsonHyperlegible-Bold.ttf");
    ASSERT_TRUE(allowed_url(font));
    // Until the folder is renamed back the checks are EXPECTs: an early return here would leave
    // the later tests without their fonts folder.
    ASSERT_TRUE(QDir().rename(fonts, moved));
    EXPECT_EQ(app::allowed_roots().size(), 1);
    // The same file under its new name lies outside the roots.
    EXPECT_FALSE(allowed_url(QUrl::fromLocalFile(moved + "/AtkinsonHyperlegible-Bold.ttf")));
    ASSERT_TRUE(QDir().rename(moved, fonts));
    EXPECT_TRUE(allowed_url(font));
}

// ---------------------------------------------------------------------------
// The readers

TEST_F(ChapterData, FoldersAndChapterUrls)
{
    EXPECT_EQ(app::animations_dir(), web_test::in_data("animations"));
    const QUrl seven = app::chapter_url(7);
    ASSERT_TRUE(seven.isLocalFile());
    EXPECT_EQ(seven.toLocalFile(), web_test::in_data("animations/ch07.html"));
    EXPECT_EQ(app::chapter_url(12).fileName(), "ch12.html");
    EXPECT_EQ(app::chapter_url(1), file_url("animations/ch01.html"));
}

TEST_F(ChapterData, LoadIndexReadsTheFileAsItStands)
{
    const Json index = app::load_index();
    ASSERT_TRUE(index.is_object());
    // "animations" sorts before "chapters", so finding "chapters" first shows that the object
    // keeps the order of the file and is not sorted by key.
    EXPECT_EQ(index.begin().key(), "chapters");
    ASSERT_EQ(index["chapters"].size(), 2u);
    EXPECT_EQ(index["chapters"][1]["title"], "Trim");
    EXPECT_FALSE(index["chapters"][1].contains("book_chapter"));
    ASSERT_EQ(index["animations"].size(), 3u);
    EXPECT_EQ(index["animations"][1]["anchor"], "anim1");
    EXPECT_EQ(index["total"], 3);
}

TEST_F(ChapterData, AnUnreadableIndexReadsAsTheEmptyIndex)
{
    const Json empty = Json::parse(R"({"chapters": [], "animations": [], "per_volume": {}, "total": 0})");
    // nullopt stands for no file at all. The text after the byte-order mark is a valid index with
    // one chapter, so those three bytes alone must make the reader fall back. The list and the
    // number are valid JSON but no object, and have to be refused for that.
    const struct {
        const char* what;
        std::optional<std::string> text;
    } cases[] = {
        {"missing", std::nullopt},
        {"not JSON", "{\"chapters\": ["},
        {"empty", ""},
        {"a byte-order mark", "\xEF\xBB\xBF{\"chapters\": [{\"chapter\": 1}], \"animations\": []}"},
        {"a list", "[1, 2, 3]"},
        {"a bare number", "5"},
    };
    for (const auto& c : cases) {
        const Replaced replaced(QStringLiteral("index.json"), c.text);
        EXPECT_EQ(app::load_index(), empty) << c.what;
    }
}

// What stands in the animations folder under a data file's name in place of
// a plain file: a FIFO (which a plain open would wait on for ever), a link
// to a file outside the folder, a link to the zero device (which never
// ends). Puts the fixture's own file back afterwards.
class Special {
public:
    enum Kind { Fifo, LinkOut, ZeroDevice };

    // The original is moved aside under m_saved, which frees its name for what takes its place.
    // LinkOut needs that original to exist, as copy_file throws without it.
    Special(const QString& name, Kind kind) : m_path(web_test::in_data(QStringLiteral("animations/") + name).toStdString())
    {
        std::error_code ec;
        fs::rename(m_path, m_saved, ec);
        switch (kind) {
        case Fifo:
            EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0);
            break;
        case LinkOut: {
            // The copy outside holds the same valid data, so a reader that followed the link would
            // return chapters or outcomes and not the empty result. Only the place of the file can
            // account for a refusal.
            const fs::path outside = web_test::sandbox().path() / ("outside-" + m_path.filename().string());
            fs::copy_file(m_saved, outside, fs::copy_options::overwrite_existing);
            fs::create_symlink(outside, m_path);
            break;
        }
        case ZeroDevice:
            fs::create_symlink("/dev/zero", m_path);
            break;
        }
    }
    ~Special()
    {
        fs::remove(m_path);
        std::error_code ec;
        fs::rename(m_saved, m_path, ec);
    }

private:
    fs::path m_path;
    // Built from m_path, so it must be declared after it: members are initialised in the order of
    // their declaration. For index.json it is index.json.saved in the same folder, which keeps the
    // move a plain rename.
    fs::path m_saved = m_path.string() + ".saved";
};

// Runs `read` on a thread of its own and gives its answer, or nothing when
// it has not answered within a second (the thread is then left behind,
// stuck, and the test fails rather than hangs).
template <typename Read>
auto within_a_second(Read read) -> std::optional<decltype(read())>
{
    // Held by shared_ptr and captured by value, so the promise outlives this function when the
    // wait runs out and the thread has yet to write its answer.
    auto promise = std::make_shared<std::promise<decltype(read())>>();
    std::future<decltype(read())> answer = promise->get_future();
    // A future from std::async would wait for its thread on destruction and hang here with a stuck
    // reader; a detached thread with a promise does not.
    std::thread([promise, read] { promise->set_value(read()); }).detach();
    if (answer.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
        return std::nullopt;
    }
    return answer.get();
}

TEST_F(ChapterData, AFifoALinkOutAndADeviceReadAsNoData)
{
    const Json empty = Json::parse(R"({"chapters": [], "animations": [], "per_volume": {}, "total": 0})");
    // Without data to begin with, the empty results below would prove nothing.
    ASSERT_FALSE(app::load_index()["chapters"].empty());
    ASSERT_FALSE(app::load_outcomes().empty());
    const struct {
        const char* what;
        Special::Kind kind;
    } cases[] = {
        {"a FIFO", Special::Fifo},
        {"a link to a file outside the folder", Special::LinkOut},
        {"a link to the zero device", Special::ZeroDevice},
    };
    for (const auto& c : cases) {
        {
            const Special special(QStringLiteral("index.json"), c.kind);
            const std::optional<Json> index = within_a_second([] { return app::load_index(); });
            ASSERT_TRUE(index.has_value()) << c.what << ": the index reader did not come back";
            EXPECT_EQ(*index, empty) << c.what;
        }
        {
            const Special special(QStringLiteral("outcomes.json"), c.kind);
            const std::optional<std::size_t> outcomes = within_a_second([] { return app::load_outcomes().size(); });
            ASSERT_TRUE(outcomes.has_value()) << c.what << ": the outcomes reader did not come back";
            EXPECT_EQ(*outcomes, 0u) << c.what;
        }
    }
    // The fixture's files are back and read as before.
    EXPECT_EQ(app::load_index()["chapters"].size(), 2u);
    EXPECT_EQ(app::load_outcomes().size(), 2u);
}

TEST_F(ChapterData, LoadOutcomesReadsEveryShape)
{
    const std::string entry = R"({"chapter": 12, "anchor": "lab1", "outcome": "A"})";
    const std::string keyed = R"({"outcome": "A"})";
    const std::set<app::OutcomeKey> twelve = {{12, QStringLiteral("lab1")}};
    // A number is cut to a whole chapter, 12.7 to 12, while a text must be a whole number, so "12"
    // counts and "12.5" does not; true is refused and not taken for 1. An entry with both names
    // beats its key: ch3:lab9 holding 12 and lab1 gives (12, lab1). When the anchor is missing
    // both parts come from the key, so ch12:lab1 with chapter 40 gives 12, not 40. Entries that
    // yield no usable key are dropped without an error.
    const struct {
        const char* what;
        std::string text;
        std::set<app::OutcomeKey> keys;
    } cases[] = {
        {"a list", "[" + entry + "]", twelve},
        {"a list under outcomes", R"({"outcomes": [)" + entry + "]}", twelve},
        {"a list under entries", R"({"entries": [)" + entry + "]}", twelve},
        {"outcomes before entries", R"({"entries": [], "outcomes": [)" + entry + "]}", twelve},
        {"keys under outcomes", R"({"outcomes": {"ch12:lab1": )" + keyed + "}}", twelve},
        {"a ch12:lab1 key", R"({"ch12:lab1": )" + keyed + "}", twelve},
        {"a 12/lab1 key", R"({"12/lab1": )" + keyed + "}", twelve},
        {"a 12-lab1 key", R"({"12-lab1": )" + keyed + "}", twelve},
        {"a key with blanks round it", R"({"  Chapter 12 : lab1  ": )" + keyed + "}", twelve},
        {"the chapter as text", R"([{"chapter": "12", "anchor": "lab1"}])", twelve},
        {"a fractional chapter is cut", R"([{"chapter": 12.7, "anchor": "lab1"}])", twelve},
        {"the entry's own names over its key", R"({"ch3:lab9": )" + entry + "}", twelve},
        {"a key fills in a missing anchor, chapter too", R"({"ch12:lab1": {"chapter": 40}})", twelve},
        {"a number as anchor", R"([{"chapter": 2, "anchor": 7}])", {{2, QStringLiteral("7")}}},
        {"an unmatched key without a chapter", R"({"lab1": {"outcome": "A"}})", {}},
        {"a chapter that is no whole number", R"([{"chapter": "12.5", "anchor": "lab1"}])", {}},
        {"a chapter in words", R"([{"chapter": "twelve", "anchor": "lab1"}])", {}},
        {"a chapter that is true", R"([{"chapter": true, "anchor": "lab1"}])", {}},
        {"an empty anchor", R"([{"chapter": 12, "anchor": ""}])", {}},
        {"no anchor", R"([{"chapter": 12}])", {}},
        {"an entry that is no object", R"([5, "ch12:lab1", null])", {}},
        {"a bare number", "5", {}},
        {"a text", "\"ch12:lab1\"", {}},
        {"not JSON", "{", {}},
    };
    for (const auto& c : cases) {
        const Replaced replaced(QStringLiteral("outcomes.json"), c.text);
        std::set<app::OutcomeKey> keys;
        for (const auto& [key, value] : app::load_outcomes()) {
            keys.insert(key);
        }
        EXPECT_EQ(keys, c.keys) << c.what;
    }
    const Replaced missing(QStringLiteral("outcomes.json"), std::nullopt);
    EXPECT_TRUE(app::load_outcomes().empty());
}

TEST_F(ChapterData, ALaterOutcomeReplacesAnEarlierOne)
{
    {
        // Both spellings mean (12, lab1), so three entries become two. Sorted by key, "12/lab1"
        // would come before "ch12:lab1" and "first" would win; "second" wins only if the entries
        // are taken in the order of the file.
        const Replaced replaced(QStringLiteral("outcomes.json"),
                                R"({"ch12:lab1": {"outcome": "first"}, "12/lab1": {"outcome": "second"},
                                    "ch3:anim1": {"outcome": "other"}})");
        const app::Outcomes outcomes = app::load_outcomes();
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_EQ(outcomes.at({12, "lab1"})["outcome"], "second");
    }
    const Replaced replaced(QStringLiteral("outcomes.json"),
                            R"([{"chapter": 12, "anchor": "lab1", "outcome": "first"},
                                {"chapter": "12", "anchor": "lab1", "outcome": "second"}])");
    EXPECT_EQ(app::load_outcomes().at({12, "lab1"})["outcome"], "second");
}

TEST_F(ChapterData, TheFixtureOutcomesAreKeptAsRead)
{
    const app::Outcomes outcomes = app::load_outcomes();
    ASSERT_EQ(outcomes.size(), 2u);
    const Json& lab = outcomes.at({1, "lab1"});
    EXPECT_EQ(lab["level"], "Core");
    EXPECT_EQ(app::_as_list(lab["controls"]), QStringList{"The displacement slider"});
    EXPECT_FALSE(outcomes.at({1, "anim1"}).contains("look_for"));
}

TEST(AsList, KeepsTheNonBlankTexts)
{
    // A bare text becomes a list of one, a list gives its items as text, and an object gives its
    // keys, not its values. Blank texts are dropped throughout. Numbers and booleans count only
    // inside a list, where true is written "True"; standing alone, 5 or true gives an empty list.
    const struct {
        const char* json;
        QStringList items;
    } cases[] = {
        {"null", {}},
        {"\"\"", {}},
        {"\"   \"", {}},
        {"\"The waterline\"", {"The waterline"}},
        {R"(["a", "  ", "", "b"])", {"a", "b"}},
        {R"([1, 2.5, true, "x"])", {"1", "2.5", "True", "x"}},
        {R"({"first": 1, " ": 2, "second": 3})", {"first", "second"}},
        {"5", {}},
        {"2.5", {}},
        {"true", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::_as_list(Json::parse(c.json)), c.items) << c.json;
    }
}

}  // namespace
