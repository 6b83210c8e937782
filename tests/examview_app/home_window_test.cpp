/*
 * Checks that a whole session in the window leaves the home folder as it was. The test records the
 * entries under that folder, opens one examination by path and another through the file dialog,
 * runs the data, marker and print commands, quits, and records the entries again. The two records
 * are compared by name, and any difference is listed in the failure. It needs the prepared home
 * named by EXAMVIEW_FRESH_HOME and is skipped without it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "example_examinations.h"
#include "window_fixture.h"

namespace examview {
namespace {

using testing::ModalWatch;
using testing::whileModal;
using testing::WindowTest;

// Every entry under a folder: its kind, size, modification time and, for a file, its bytes.
struct Entry {
    std::filesystem::file_type type{};
    std::uintmax_t size = 0;
    // A folder's own time changes when an entry is made or removed in it, so even a file that was
    // created and deleted again between two snapshots leaves a trace in its subfolder.
    std::int64_t modifiedNs = 0;
    std::string bytes;

    bool operator==(const Entry& other) const {
        return type == other.type && size == other.size && modifiedNs == other.modifiedNs &&
               bytes == other.bytes;
    }
};

std::map<std::string, Entry> snapshot(const std::filesystem::path& folder) {
    std::map<std::string, Entry> entries;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat info {};
        // lstat describes a symbolic link itself, not its target, in line with symlink_status()
        // below.
        EXPECT_EQ(::lstat(item.path().c_str(), &info), 0) << item.path();
        Entry entry{item.symlink_status().type(),
                    static_cast<std::uintmax_t>(info.st_size),
                    std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec,
                    {}};
        if (item.is_regular_file()) {
            std::ostringstream bytes;
            // An empty file inserts nothing and sets the stream's failbit; str() still gives the
            // empty string that is wanted.
            bytes << std::ifstream(item.path(), std::ios::binary).rdbuf();
            entry.bytes = bytes.str();
        }
        entries[std::filesystem::relative(item.path(), folder).string()] = entry;
    }
    return entries;
}

// The names of the entries made, changed or removed between two snapshots.
std::string changedEntries(const std::map<std::string, Entry>& before,
                           const std::map<std::string, Entry>& after) {
    // Two passes: the first finds new and differing entries, the second those that are gone. With
    // a and b before, and a changed a and a new c after, the result is "a c b (removed) ".
    std::string changed;
    for (const auto& [name, entry] : after) {
        const auto old = before.find(name);
        if (old == before.end() || !(old->second == entry)) {
            changed += name + " ";
        }
    }
    for (const auto& [name, entry] : before) {
        if (after.count(name) == 0) {
            changed += name + " (removed) ";
        }
    }
    return changed;
}

class HomeWindowTest : public WindowTest {
  protected:
    // Chooses Open and double-clicks `name` in the dialog's list of its folder.
    void chooseFile(const std::string& name) {
        const QString file = QString::fromStdString(path(name));
        ModalWatch boxWatch;
        whileModal<QFileDialog>([&] { child<QPushButton>("Button1")->click(); },
                                [&](QFileDialog* dialog) {
                                    // Started before the double click, because the file is opened
                                    // while the click on Button1 is still running. An error box
                                    // there would block that call; this watch records its text as
                                    // a failure and closes it.
                                    boxWatch = ModalWatch::start<QMessageBox>([](QMessageBox* box) {
                                        ADD_FAILURE() << box->text().toStdString();
                                        box->accept();
                                    });
                                    doubleClickListed(dialog, file);
                                });
        boxWatch.stop();
        boxWatch.wait();
    }

    static void doubleClickListed(QFileDialog* dialog, const QString& file) {
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        // QFileSystemModel reads folders in the background, so the file may not be listed as soon
        // as the dialog is up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->index(file).isValid(); }));
        for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
            // The dialog holds several item views, some hidden or with other models. Indexes of
            // `model` are valid only in a view that shows this very model.
            if (view->isVisible() && view->model() == model) {
                const QRect item = view->visualRect(model->index(file));
                ASSERT_TRUE(item.isValid());
                // Through the dialog's window, as the window system delivers a double click.
                QTest::mouseDClick(dialog->windowHandle(), Qt::LeftButton, {},
                                   view->viewport()->mapTo(dialog, item.center()));
                return;
            }
        }
        ADD_FAILURE() << "no list of files shows " << file.toStdString();
    }
};

TEST_F(HomeWindowTest, NoCommandChangesTheHome) {
    const QByteArray fresh = qgetenv("EXAMVIEW_FRESH_HOME");
    if (fresh.isEmpty()) {
        GTEST_SKIP() << "run through tests/support/fresh_home, which makes a home to look at";
    }
    const std::filesystem::path root(fresh.toStdString());
    // What an earlier run of the file dialog left: it stays as it is, and nothing joins it.
    std::ofstream(qgetenv("XDG_CONFIG_HOME").toStdString() + "/QtProject.conf")
        << "[FileDialog]\nhistory=file://" << m_temp.folder().string() << "\nlastVisited=file://"
        << m_temp.folder().string() << "\nviewMode=List\n";
    testing::stackingExample().writeTo(path("exam.dat"));
    testing::markedExamination().writeTo(path("other.dat"));
    const auto before = snapshot(root);

    ASSERT_EQ(openFile(path("exam.dat")), std::nullopt);
    chooseFile("other.dat");
    // chooseFile does not report whether a dialog came up, so this sample shows that other.dat was
    // really loaded that way.
    EXPECT_EQ(m_window.state().record.Channel1.sampleAt(101), 500);
    EXPECT_EQ(runCommand("Button2"), std::nullopt);
    EXPECT_EQ(runCommand("Button3"), std::nullopt);
    // There is no printer in this run: Print ends in its error box.
    runCommand("Button4");
    // Quitting comes before the second snapshot, so that whatever is written at the end of the
    // program is counted too.
    quit();

    EXPECT_EQ(changedEntries(before, snapshot(root)), "");
}

}  // namespace
}  // namespace examview
