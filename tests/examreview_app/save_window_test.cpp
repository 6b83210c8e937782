/*
 * Drives the review window through mouse drags, saves and message boxes, and checks what reaches
 * the corrections file, its .bak neighbour and the window's modified state. Each test moves a
 * beat's B point with moveB, saves through the fixture, and answers or rules out the box that
 * follows. The files are planted or changed before the window that should meet them is opened,
 * because a window's later questions depend on what it found on disk at opening. ReadOnlyFolder
 * supplies the one case where the disk itself refuses the write.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStatusBar>

#include "review_window_fixture.h"

namespace examview::testing {
namespace {

// Index, from 0, of the beat that the tests drag. The hand-written corrections further down name
// other beats, so an entry for this one in a saved file comes from the drag.
constexpr int kBeat = 2;

// Makes `folder` refuse new files for as long as it lives: without write permission, or, for
// root, whom permissions do not stop, immutable.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder) : m_folder(folder) {
        if (::geteuid() == 0) {
            // The flag may be refused, by the file system or for want of the capability; the
            // result is kept so that holds() can tell and the destructor knows whether there is
            // anything to clear.
            m_immutable = setFlag(FS_IMMUTABLE_FL);
        } else {
            std::filesystem::permissions(
                folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        }
    }
    // The flag has to go first: an immutable folder refuses a change of permissions even to root,
    // and permissions() would then throw inside a destructor, which ends the process.
    ~ReadOnlyFolder() {
        if (m_immutable) {
            setFlag(0);
        }
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
    }
    // Without root no check is needed: permissions() throws when it fails, so an object that
    // exists has its write permission removed.
    bool holds() const { return ::geteuid() != 0 || m_immutable; }

  private:
    // Sets or clears only the immutable bit: 0 clears it, FS_IMMUTABLE_FL sets it. Returns false
    // if the folder cannot be opened or either ioctl fails.
    bool setFlag(int flag) {
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The chain stops at the first failure, so flags are written back only after they were
        // read. The comma expression changes that one bit between the two calls and leaves the
        // folder's other flags as they were.
        const bool done =
            fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
            (flags = (flags & ~FS_IMMUTABLE_FL) | flag, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0) {
            ::close(fd);
        }
        return done;
    }

    std::filesystem::path m_folder;
    bool m_immutable = false;
};

// Drags B sideways by a number of pixels, to later samples when positive. The start is asked of
// the pane at each call, so a second call picks B up where the first one dropped it.
void moveB(RecordPane& pane, int pixels) {
    const QPoint b = pane.pointPosition(kBeat, BeatPoint::B);
    ReviewWindowTest::drag(pane, b, b + QPoint(pixels, 0));
}

TEST_F(ReviewWindowTest, AReadOnlyFolderIsAClearErrorAndTheCorrectionsStay) {
    // A local of the test body, so the folder is writable again before the fixture is torn down,
    // also when the test skips or an assertion returns early.
    ReadOnlyFolder readOnly(folder());
    if (!readOnly.holds()) {
        GTEST_SKIP() << "this file system makes no folder read-only for root";
    }
    moveB(record(), 15);
    // Taken after the drag and before the save, so the comparison below shows that the failed save
    // did not undo the correction.
    const int b = *review().analysis().beats[kBeat].b;
    const std::optional<QString> message = answeringBox([&] { save(); }, QMessageBox::Ok);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->contains(QStringLiteral("Исправления не сохранены")))
        << message->toStdString();
    EXPECT_TRUE(message->contains(QString::fromStdString(correctionsFile())))
        << message->toStdString();
    // Not even an empty or partial file may be left behind by the failed save.
    EXPECT_FALSE(std::filesystem::exists(correctionsFile()));
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(*review().analysis().beats[kBeat].b, b);
    EXPECT_TRUE(review().undoStack().canUndo());
}

TEST_F(ReviewWindowTest, TwoWindowsOnOneExaminationAskBeforeOneOverwritesTheOther) {
    // Opened before the first window saves; opened later, it would read the file and have no
    // conflict to ask about.
    const std::unique_ptr<ReviewWindow> second = openWindow();
    moveB(record(), 10);
    save();
    const std::string first = fileText(correctionsFile());
    ASSERT_FALSE(first.empty());

    // Dragged the opposite way from the first window's +10, so that the two saved files must
    // differ and the comparison after "Yes" means something.
    moveB(*second->recordPane(), -10);
    // The second window read no file, and there is one now: it asks, and "No" keeps the first's.
    const auto saveSecond = [&] { save(second.get()); };
    std::optional<QString> message = answeringBox(saveSecond, QMessageBox::No);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->contains(QStringLiteral("изменён на диске"))) << message->toStdString();
    EXPECT_EQ(fileText(correctionsFile()), first);
    EXPECT_TRUE(second->isWindowModified());
    // "No" left the edit unsaved, so the same save asks again, and this time it overwrites.
    EXPECT_TRUE(answeringBox(saveSecond, QMessageBox::Yes));
    EXPECT_NE(fileText(correctionsFile()), first);
    EXPECT_FALSE(second->isWindowModified());
    // A window reopened reads what the second saved.
    const std::unique_ptr<ReviewWindow> third = openWindow();
    EXPECT_EQ(third->review()->analysis().beats[kBeat].b,
              second->review()->analysis().beats[kBeat].b);
}

TEST_F(ReviewWindowTest, AMalformedOrForeignCorrectionsFileIsNamedAndTheWindowKeepsItsExam) {
    // In turn: JSON cut off inside its list, sound JSON without the expected format, and bytes
    // that fail as JSON from the first one on.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"{\"format\": \"examview beat corrections\", \"version\": 1, \"beats\": [",
         "не JSON: текст обрывается"},
        {"{\"name\": \"something else\"}", "не файл исправлений"},
        {"\x89PNG\r\n", "не JSON: ошибка в байте 1"},
    };
    for (const auto& c : cases) {
        {
            // The inner block closes the stream, which flushes the text to disk before the window
            // opens and reads it.
            std::ofstream out(correctionsFile(), std::ios::binary | std::ios::trunc);
            out << c.text;
        }
        std::unique_ptr<ReviewWindow> other;
        const std::optional<QString> message =
            answeringBox([&] { other = openWindow(); }, QMessageBox::Ok);
        ASSERT_TRUE(message) << c.says;
        EXPECT_TRUE(message->contains(QString::fromStdString("exam.beats.json")))
            << message->toStdString();
        EXPECT_TRUE(message->contains(QString::fromUtf8(c.says))) << message->toStdString();
        // Opened as found, its file untouched.
        ASSERT_NE(other->review(), nullptr);
        EXPECT_EQ(other->review()->analysis().beats.size(), 7u);
        EXPECT_EQ(fileText(correctionsFile()), c.text);
    }
    // The window open before is as it was.
    EXPECT_EQ(review().analysis().beats.size(), 7u);
}

// Three corrections in a file the window cannot read: a save says so and keeps that file beside
// as exam.beats.json.bak, or, where one is there already, saves nothing.
TEST_F(ReviewWindowTest, ASaveOverAFileThatCouldNotBeReadKeepsItBesideOrRefuses) {
    // Entries take r from the beats of the open window and put b 3 samples later: a beat with r
    // 900 and b 850 would give {"r":900,"b":853}. Index 2, the beat dragged below, is left out.
    std::string beats;
    for (const std::size_t i : {0, 1, 3}) {
        beats += (beats.empty() ? "" : ",") + std::string(R"({"r":)") +
                 std::to_string(*review().analysis().beats[i].r) + R"(,"b":)" +
                 std::to_string(*review().analysis().beats[i].b + 3) + "}";
    }
    // In turn: a complete file of a newer version, a file lacking its closing brace, the same with
    // a backup already present, and a dangling link.
    const struct {
        std::string text;
        const char* says;
        bool backupThere;
        bool link = false;  // the file a link to nothing
    } cases[] = {
        {R"({"format":"examview beat corrections","version":3,"rate_hz":1000,"b_rule":"x",)"
         R"("beats":[)" +
             beats + "]}",
         "записан более новой версией программы (версия 3), а эта читает только версию 2", false},
        {R"({"format":"examview beat corrections","version":1,"rate_hz":1000,"beats":[)" + beats +
             "]",
         "не читается: ", false},
        {R"({"format":"examview beat corrections","version":1,"rate_hz":1000,"beats":[)" + beats +
             "]",
         "прежний файл некуда отложить", true},
        {"", "gone.json, которого нет", false, true},
    };
    const std::string backup = correctionsFile() + ".bak";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // Clears what the previous case left. remove() takes a link itself, not its target, and
        // accepts a missing file; create_symlink() below would fail on an existing name.
        std::filesystem::remove(backup);
        std::filesystem::remove(correctionsFile());
        if (c.link) {
            std::filesystem::create_symlink(folder() / "gone.json", correctionsFile());
        } else {
            writeBytes(correctionsFile(), c.text);
        }
        if (c.backupThere) {
            writeBytes(backup, "earlier");
        }
        std::unique_ptr<ReviewWindow> other;
        // The first box comes at opening, about the unreadable file; the one caught further down
        // comes from the save.
        ASSERT_TRUE(answeringBox([&] { other = openWindow(); }, QMessageBox::Ok));
        moveB(*other->recordPane(), 10);
        const auto saveOther = [&] { save(other.get()); };
        // With the .bak name taken there is nothing to choose, only a refusal to acknowledge;
        // otherwise the save asks, and "No" must leave everything as it was.
        std::optional<QString> message =
            answeringBox(saveOther, c.backupThere ? QMessageBox::Ok : QMessageBox::No);
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->contains(QString::fromUtf8(c.says))) << message->toStdString();
        EXPECT_TRUE(message->contains(QString::fromStdString(backup))) << message->toStdString();
        EXPECT_EQ(fileText(correctionsFile()), c.text);
        EXPECT_TRUE(other->isWindowModified());
        if (c.backupThere) {
            EXPECT_EQ(fileText(backup), "earlier");
            continue;
        }
        // The old file is put aside only after "Yes", not while the question is open.
        EXPECT_FALSE(std::filesystem::exists(backup));
        EXPECT_TRUE(answeringBox(saveOther, QMessageBox::Yes));
        EXPECT_FALSE(other->isWindowModified());
        EXPECT_EQ(fileText(backup), c.text);
        // is_symlink() does not follow links, so this shows that the link itself was moved aside.
        EXPECT_EQ(std::filesystem::is_symlink(backup), c.link);
        const QJsonObject saved =
            QJsonDocument::fromJson(QByteArray::fromStdString(fileText(correctionsFile())))
                .object();
        EXPECT_EQ(saved["version"].toInt(), kCorrectionsVersion);
        // Only this window's drag is saved; the three entries of the unreadable file live on in
        // the backup alone.
        EXPECT_EQ(saved["beats"].toArray().size(), 1);
        // The file is the window's now: the next save asks nothing.
        moveB(*other->recordPane(), 10);
        EXPECT_FALSE(showsABox(saveOther));
        EXPECT_FALSE(other->isWindowModified());
        EXPECT_EQ(fileText(backup), c.text);
    }
}

// What the file holds beyond this window's edits stays: its rate, its rule and the keys this
// version does not know.
TEST_F(ReviewWindowTest, ASaveKeepsTheFilesRateRuleAndUnknownKeys) {
    const int r = *review().analysis().beats[0].r;
    // The file claims 500 Hz while the window runs at 1000 Hz, and holds one beat set aside with a
    // key of its own, "why".
    writeBytes(correctionsFile(),
               R"({"format":"examview beat corrections","version":1,"rate_hz":500,)"
               R"("b_rule":"upstroke","note":{"by":"a later version"},"beats":[{"r":)" +
                   std::to_string(r) + R"(,"set_aside":true,"why":"noise"}]})");
    const std::unique_ptr<ReviewWindow> other = openWindow();
    EXPECT_TRUE(other->statusBar()->currentMessage().contains(QStringLiteral("сделаны при 500 Гц")))
        << other->statusBar()->currentMessage().toStdString();
    moveB(*other->recordPane(), 10);
    // This file was read at opening, so saving over it raises no question, unlike the unreadable
    // ones above.
    EXPECT_FALSE(showsABox([&] { save(other.get()); }));
    EXPECT_FALSE(other->isWindowModified());
    const QJsonObject saved =
        QJsonDocument::fromJson(QByteArray::fromStdString(fileText(correctionsFile()))).object();
    EXPECT_EQ(saved["rate_hz"].toDouble(), 500.0);
    EXPECT_EQ(saved["b_rule"].toString(), QStringLiteral("upstroke"));
    EXPECT_EQ(saved["note"].toObject()["by"].toString(), QStringLiteral("a later version"));
    const QJsonArray beats = saved["beats"].toArray();
    // The entry kept for beat 0 comes first, then the new one for the dragged beat, which is the
    // one with "b".
    ASSERT_EQ(beats.size(), 2);
    EXPECT_EQ(beats[0].toObject()["r"].toInt(), r);
    EXPECT_EQ(beats[0].toObject()["why"].toString(), QStringLiteral("noise"));
    EXPECT_TRUE(beats[1].toObject().contains("b"));
    EXPECT_FALSE(std::filesystem::exists(correctionsFile() + ".bak"));
}

TEST_F(ReviewWindowTest, ClosingWithUnsavedCorrectionsAsks) {
    moveB(record(), 10);
    // Starts as true so that the false expected after "Cancel" can only come from close() itself.
    bool closed = true;
    const std::optional<QString> message =
        answeringBox([&] { closed = window->close(); }, QMessageBox::Cancel);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->contains(QStringLiteral("не сохранены"))) << message->toStdString();
    EXPECT_FALSE(closed);
    // The cancelled close left the correction unsaved, so closing asks again; "Save" writes the
    // file and lets the window go.
    EXPECT_TRUE(answeringBox([&] { closed = window->close(); }, QMessageBox::Save));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(std::filesystem::exists(correctionsFile()));
}

}  // namespace
}  // namespace examview::testing
