// The template list window's behaviour, headless: opening reads the file,
// the buttons and their enabling, and what reaches the file when.

#include "ui/templates/Window4Behaviour.h"

#include "ui/settings_panel/SettingsTabBehaviour.h"
#include "ui/templates/TemplateFile.h"
#include "ui/templates/TemplateSettings.h"

#include "TemplateSamples.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace quillora;
using namespace quillora::Window4::names;
using F = SettingsTemplate::Field;

namespace {

SettingsTemplate named(const QString& name, const QString& layout = QStringLiteral("4ページ面付け"))
{
    return samples::fromFields({name, "182", "257", "OFF", layout, "無線綴じ", "",   "右綴", "天袋",
                                "10", "10",  "10",  "3",   "6",    "6",        "15", "0.2",  "0",
                                "0",  "0",   "0",   "0",   "0",    "",         ""});
}

class TemplateWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Session s;
    SettingsTab::Behaviour panel{s, [](Session&) { return QImage(1, 1, QImage::Format_RGB32); }};
    QStringList messages;
    Window4::Behaviour list{s, [this](const QString& m) { messages << m; }, {[this] { return path(); }}};

    QString path() const { return dir.filePath(TemplateFile::FileName); }
    QByteArray file() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    void store(const TemplateRows& rows) { ASSERT_TRUE(TemplateFile::write(path(), rows)); }
    void expectButtons(bool apply, bool remove, bool add)
    {
        EXPECT_EQ(list.applyEnabled(), apply);
        EXPECT_EQ(list.deleteEnabled(), remove);
        EXPECT_EQ(list.addEnabled(), add);
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        s.form.openWindow();
    }
};

TEST_F(TemplateWindow, FirstOpeningCreatesAnEmptyFileAndOnlyTheNameEnablesNewEntry)
{
    int scrolled = 0;
    list.scrollToStart = [&] { ++scrolled; };
    ASSERT_TRUE(list.PushButton10_Action());
    EXPECT_TRUE(list.isShown());
    EXPECT_EQ(scrolled, 1);
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(file(), QByteArray());
    EXPECT_TRUE(list.rows().isEmpty());
    expectButtons(false, false, false);
    list.model().setText(EditField1, "x");
    expectButtons(false, false, true);
    list.model().setText(EditField1, "");
    expectButtons(false, false, false);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TemplateWindow, NewEntryStoresTheSettingsAndRefusalsKeepTheFile)
{
    store({named("B5 冊子")});
    const QByteArray before = file();
    ASSERT_TRUE(list.PushButton10_Action());

    // A name taken but for letter case: the window stays with the name.
    list.model().setText(EditField1, "b5 冊子");
    list.PushButton4_Action();
    EXPECT_EQ(messages.value(0), QStringLiteral("同じテンプレート名が有ります。変更して下さい。"));
    EXPECT_TRUE(list.isShown());
    EXPECT_EQ(list.name(), "b5 冊子");
    EXPECT_EQ(list.rows().size(), 1);
    EXPECT_EQ(file(), before);

    // A free name without a layout: the window closes, nothing is stored.
    list.model().setText(EditField1, "A4");
    list.PushButton4_Action();
    EXPECT_EQ(messages.value(1), QStringLiteral("必要な数値が設定されていません。もう一度確認して下さい。"));
    EXPECT_FALSE(list.isShown());
    EXPECT_TRUE(list.name().isEmpty());
    EXPECT_EQ(list.rows().size(), 1);
    EXPECT_EQ(file(), before);

    s.form.setText("PageX", "210");
    s.form.setText("PageY", "297");
    s.form.setIndex("ruvuvora", 2);
    ASSERT_TRUE(list.PushButton10_Action());
    list.model().setText(EditField1, "A4");
    list.PushButton4_Action();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_FALSE(list.isShown());
    EXPECT_TRUE(list.name().isEmpty());
    const TemplateRows stored = TemplateFile::read(path()).rows;
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0], named("B5 冊子"));
    EXPECT_EQ(stored[1], TemplateSettings::capture(s.form, "A4"));
    EXPECT_EQ(stored[1][F::PageX], "210");
}

TEST_F(TemplateWindow, DeletionReachesTheFileOnlyWithTheNextWrite)
{
    store({named("one"), named("two"), named("three")});
    ASSERT_TRUE(list.PushButton10_Action());
    list.ListBox1_Change(1);
    expectButtons(true, true, false);
    list.PushButton3_Action();
    EXPECT_EQ(list.rows().size(), 2);
    EXPECT_EQ(list.rows()[1].name(), "three");
    expectButtons(false, false, false);
    EXPECT_EQ(TemplateFile::read(path()).rows.size(), 3);

    // A refused new entry hides the window without writing: the next opening
    // shows the deleted template again.
    list.model().setText(EditField1, "four");
    s.form.setText("PageX", "");
    list.PushButton4_Action();
    ASSERT_TRUE(list.PushButton10_Action());
    EXPECT_EQ(list.rows().size(), 3);
    EXPECT_EQ(list.selectedRow(), -1);
    EXPECT_TRUE(list.name().isEmpty());
    expectButtons(false, false, false);

    // Deleting every row and closing leaves an empty file.
    for (int i = 0; i < 3; ++i) {
        list.ListBox1_Change(0);
        list.PushButton3_Action();
    }
    ASSERT_TRUE(list.PushButton1_Action());
    EXPECT_EQ(file(), QByteArray());
}

// A capture goes at the end of the file, also when it equals, to the letter,
// a template deleted in the same opening.
TEST_F(TemplateWindow, ATemplateDeletedAndCapturedAgainGoesLast)
{
    s.form.setText("PageX", "210");
    s.form.setText("PageY", "297");
    s.form.setIndex("ruvuvora", 2);
    const SettingsTemplate one = TemplateSettings::capture(s.form, "one");
    const SettingsTemplate two = TemplateSettings::capture(s.form, "two");
    const SettingsTemplate three = TemplateSettings::capture(s.form, "three");
    const SettingsTemplate otherTwo = samples::with(two, {{F::PageX, "148"}});
    const struct {
        const char* what;
        int deleted;
        QString pageX;  // at the capture
        TemplateRows expected;
    } cases[] = {
        {"the same settings", 1, "210", {one, three, two}},
        {"the last one", 2, "210", {one, two, three}},
        {"other settings", 1, "148", {one, three, otherTwo}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store({one, two, three});
        s.form.setText("PageX", "210");
        ASSERT_TRUE(list.PushButton10_Action());
        const QString name = list.rows()[c.deleted].name();
        list.ListBox1_Change(c.deleted);
        list.PushButton3_Action();
        s.form.setText("PageX", c.pageX);
        list.model().setText(EditField1, name);
        list.PushButton4_Action();
        EXPECT_FALSE(list.isShown());
        EXPECT_EQ(TemplateFile::read(path()).rows, c.expected);
        EXPECT_TRUE(file().endsWith(TemplateFile::format({c.expected.last()})));
        EXPECT_EQ(list.rows(), c.expected);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(TemplateWindow, ApplyByButtonOrDoubleClickSetsTheFormWritesTheListAndHides)
{
    for (const bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double-click" : "設定");
        Session other;
        SettingsTab::Behaviour otherPanel{other, [](Session&) { return QImage(1, 1, QImage::Format_RGB32); }};
        Window4::Behaviour l{other, [this](const QString& m) { messages << m; }, {[this] { return path(); }}};
        store({named("gone"), named("two pages", "2ページ面付け"), named("eight", "8ページ面付け")});
        ASSERT_TRUE(l.PushButton10_Action());
        l.ListBox1_Change(0);
        l.PushButton3_Action();
        l.model().setText(EditField1, "typed");
        // With no row selected nothing happens.
        if (doubleClick)
            l.ListBox1_DoubleClick();
        else
            l.PushButton2_Action();
        EXPECT_TRUE(l.isShown());
        EXPECT_EQ(other.form.layout(), ImpositionLayout::NoLayout);

        l.ListBox1_Change(1);
        if (doubleClick)
            l.ListBox1_DoubleClick();
        else
            l.PushButton2_Action();
        EXPECT_EQ(other.form.layout(), ImpositionLayout::EightPage);
        EXPECT_TRUE(other.form.checked("Musentoji"));
        EXPECT_EQ(other.form.text("PageX"), "182");
        EXPECT_FALSE(l.isShown());
        EXPECT_TRUE(l.name().isEmpty());
        EXPECT_EQ(l.selectedRow(), 1);
        EXPECT_EQ(l.rows().size(), 2);
        EXPECT_EQ(TemplateFile::read(path()).rows, l.rows());
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TemplateWindow, AFileItCannotReadIsNeverWrittenOver)
{
    store({named("in memory")});
    ASSERT_TRUE(list.PushButton10_Action());
    ASSERT_TRUE(list.PushButton1_Action());

    const QByteArray latin1("caf\xe9\n", 5);
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(latin1);
    f.close();
    EXPECT_FALSE(list.PushButton10_Action());
    EXPECT_FALSE(list.isShown());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(path())) << messages[0].toStdString();
    EXPECT_EQ(file(), latin1);
    EXPECT_EQ(list.rows().size(), 1);  // the list is not touched either
}

TEST_F(TemplateWindow, AFailedWriteKeepsTheWindowOpenWithItsRowsAndTheOldFile)
{
    store({named("one"), named("two")});
    ASSERT_TRUE(list.PushButton10_Action());
    list.ListBox1_Change(0);
    list.PushButton3_Action();
    const QByteArray before = file();
    // The file's place is taken by a folder since the opening.
    ASSERT_TRUE(QFile::rename(path(), path() + ".old"));
    ASSERT_TRUE(QDir().mkdir(path()));

    EXPECT_FALSE(list.PushButton1_Action());
    list.model().setText(EditField1, "three");
    s.form.setText("PageX", "100");
    s.form.setText("PageY", "100");
    s.form.setIndex("ruvuvora", 1);
    list.PushButton4_Action();
    list.ListBox1_Change(0);
    list.PushButton2_Action();

    ASSERT_EQ(messages.size(), 3);
    for (const QString& m : messages) {
        EXPECT_TRUE(m.startsWith(QStringLiteral("設定を保存できませんでした。"))) << m.toStdString();
        EXPECT_TRUE(m.contains(path()));
    }
    EXPECT_TRUE(list.isShown());
    EXPECT_EQ(list.rows().size(), 2);  // "two" and the new "three"
    EXPECT_EQ(list.name(), "three");
    EXPECT_TRUE(QFileInfo(path()).isDir());

    // Once the place is free again, 閉じる writes what the window holds.
    ASSERT_TRUE(QDir().rmdir(path()));
    ASSERT_TRUE(QFile::rename(path() + ".old", path()));
    EXPECT_EQ(file(), before);
    ASSERT_TRUE(list.PushButton1_Action());
    EXPECT_EQ(TemplateFile::read(path()).rows, list.rows());
}

TEST_F(TemplateWindow, AnErrorDuringAnApplyIsReportedAndNothingIsWritten)
{
    store({named("one")});
    const QByteArray before = file();
    ASSERT_TRUE(list.PushButton10_Action());
    const int id = s.form.subscribe([](const QString& name, SettingChange) {
        if (name == "PageY")
            throw std::runtime_error("page height refused");
    });
    list.ListBox1_Change(0);
    list.PushButton2_Action();
    s.form.unsubscribe(id);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("page height refused"));
    EXPECT_TRUE(list.isShown());
    EXPECT_EQ(file(), before);
}

TEST_F(TemplateWindow, TheFileGoneSinceTheLastOpeningIsCreatedAndTheRowsWrittenBack)
{
    store({named("kept")});
    ASSERT_TRUE(list.PushButton10_Action());
    ASSERT_TRUE(list.PushButton1_Action());
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(list.PushButton10_Action());
    EXPECT_EQ(file(), QByteArray());
    EXPECT_EQ(list.rows().size(), 1);
    ASSERT_TRUE(list.PushButton1_Action());
    EXPECT_EQ(TemplateFile::read(path()).rows, TemplateRows{named("kept")});
}

TEST_F(TemplateWindow, WithoutAPlaceForTheFileTheWindowStaysClosed)
{
    Window4::Behaviour nowhere{s, [this](const QString& m) { messages << m; }, {[] { return QString(); }}};
    EXPECT_FALSE(nowhere.PushButton10_Action());
    EXPECT_FALSE(nowhere.isShown());
    EXPECT_EQ(messages, QStringList{"Preferencesフォルダが見つからないため、設定を読込・保存できません"});

    // Finding the place itself, the list says which folder could not be made
    // and what is in its way.
    messages.clear();
    const QString aFile = dir.filePath("a-file");
    {
        QFile f(aFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const samples::ConfigHome home(aFile + "/config");
    Window4::Behaviour blocked{s, [this](const QString& m) { messages << m; }};
    EXPECT_FALSE(blocked.PushButton10_Action());
    EXPECT_FALSE(blocked.isShown());
    EXPECT_EQ(messages, QStringList{"Preferencesフォルダが見つからないため、設定を読込・保存できません\n" + aFile +
                                    "/config/PDFQuillora\n「" + aFile + "」はフォルダではなくファイルです。"});
}

// A second program instance's template list on the same file.
class TwoTemplateWindows : public TemplateWindow {
protected:
    Session s2;
    SettingsTab::Behaviour panel2{s2, [](Session&) { return QImage(1, 1, QImage::Format_RGB32); }};
    Window4::Behaviour other{s2, [this](const QString& m) { messages << m; }, {[this] { return path(); }}};

    void SetUp() override
    {
        TemplateWindow::SetUp();
        s2.form.openWindow();
        for (Session* each : {&s, &s2}) {
            each->form.setText("PageX", "210");
            each->form.setText("PageY", "297");
            each->form.setIndex("ruvuvora", 2);
        }
    }
    static void add(Window4::Behaviour& l, const QString& name)
    {
        l.model().setText(EditField1, name);
        l.PushButton4_Action();
    }
    static void remove(Window4::Behaviour& l, const QString& name)
    {
        l.ListBox1_Change(TemplateSettings::findByName(l.rows(), name));
        ASSERT_GE(l.selectedRow(), 0) << name.toStdString();
        l.PushButton3_Action();
    }
    // The names of a list, as one text that reads well in a failure.
    static std::string names(const TemplateRows& rows)
    {
        QStringList names;
        for (const SettingsTemplate& t : rows)
            names << t.name();
        return names.join(QStringLiteral(", ")).toStdString();
    }
    std::string namesInFile() const { return names(TemplateFile::read(path()).rows); }
    static std::string namesIn(const Window4::Behaviour& l) { return names(l.rows()); }
};

TEST_F(TwoTemplateWindows, EachWindowsAdditionsAndDeletionsSurviveTheOthersSaves)
{
    store({named("共通"), named("旧"), named("古")});
    ASSERT_TRUE(list.PushButton10_Action());
    ASSERT_TRUE(other.PushButton10_Action());

    // Both add while both are open.
    add(list, "A");
    add(other, "B");
    EXPECT_EQ(namesInFile(), "共通, 旧, 古, A, B");
    EXPECT_EQ(namesIn(other), namesInFile());  // the list shows what the other saved

    // Both open again; one deletes and stays open while the other adds and
    // closes; then each deletes one more and closes.
    ASSERT_TRUE(list.PushButton10_Action());
    ASSERT_TRUE(other.PushButton10_Action());
    remove(list, "旧");
    add(other, "C");
    ASSERT_TRUE(other.PushButton10_Action());
    remove(other, "A");
    remove(list, "古");
    ASSERT_TRUE(other.PushButton1_Action());
    EXPECT_EQ(namesInFile(), "共通, 旧, 古, B, C");
    ASSERT_TRUE(list.PushButton1_Action());
    EXPECT_EQ(namesInFile(), "共通, B, C");
    EXPECT_EQ(namesIn(list), namesInFile());

    // An apply writes too: it keeps the other's deletion of the applied
    // template's neighbour.
    ASSERT_TRUE(list.PushButton10_Action());
    ASSERT_TRUE(other.PushButton10_Action());
    remove(other, "B");
    ASSERT_TRUE(other.PushButton1_Action());
    list.ListBox1_Change(TemplateSettings::findByName(list.rows(), "C"));
    list.PushButton2_Action();
    EXPECT_FALSE(list.isShown());
    EXPECT_EQ(namesInFile(), "共通, C");
    EXPECT_EQ(list.rows()[list.selectedRow()].name(), "C");  // the selection follows its template
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(TwoTemplateWindows, ATemplateCapturedAgainGoesLastAfterWhatTheOtherSavedMeanwhile)
{
    store({TemplateSettings::capture(s.form, "共通"), TemplateSettings::capture(s.form, "中"),
           TemplateSettings::capture(s.form, "末")});
    // One deletes a template in the middle and captures it again unchanged,
    // while the other adds one.
    ASSERT_TRUE(list.PushButton10_Action());
    ASSERT_TRUE(other.PushButton10_Action());
    remove(list, "中");
    add(other, "B");
    add(list, "中");
    EXPECT_EQ(namesInFile(), "共通, 末, B, 中");
    EXPECT_EQ(namesIn(list), namesInFile());

    // Then the last one, while the other deletes one and adds one.
    ASSERT_TRUE(list.PushButton10_Action());
    ASSERT_TRUE(other.PushButton10_Action());
    remove(list, "中");
    remove(other, "共通");
    add(other, "C");
    add(list, "中");
    EXPECT_EQ(namesInFile(), "末, B, C, 中");
    EXPECT_EQ(TemplateFile::read(path()).rows.last(), TemplateSettings::capture(s.form, "中"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A capture again that could not be written stays to be written as one,
// also after a later capture is refused for a name the other saved.
TEST_F(TwoTemplateWindows, ACaptureAgainLeftUnwrittenStillGoesLastWhenItIsWritten)
{
    store({TemplateSettings::capture(s.form, "共通"), TemplateSettings::capture(s.form, "中"),
           TemplateSettings::capture(s.form, "末")});
    ASSERT_TRUE(list.PushButton10_Action());
    ASSERT_TRUE(other.PushButton10_Action());
    remove(list, "中");
    // The file's place is taken by a folder: the capture stays in the list.
    ASSERT_TRUE(QFile::rename(path(), path() + ".old"));
    ASSERT_TRUE(QDir().mkdir(path()));
    add(list, "中");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("設定を保存できませんでした。"))) << messages[0].toStdString();
    EXPECT_EQ(namesIn(list), "共通, 末, 中");
    ASSERT_TRUE(QDir().rmdir(path()));
    ASSERT_TRUE(QFile::rename(path() + ".old", path()));

    add(other, "x");
    add(list, "X");  // taken in the file meanwhile: refused, nothing written
    EXPECT_EQ(messages.value(1), QStringLiteral("同じテンプレート名が有ります。変更して下さい。"));
    EXPECT_EQ(namesInFile(), "共通, 中, 末, x");
    EXPECT_EQ(namesIn(list), "共通, 末, x, 中");

    ASSERT_TRUE(list.PushButton1_Action());
    EXPECT_EQ(namesInFile(), "共通, 末, x, 中");
    EXPECT_EQ(messages.size(), 2);
}

// A capture that could not be written and is then deleted leaves nothing to
// add: the templates read stay where they are.
TEST_F(TwoTemplateWindows, AnUnwrittenCaptureDeletedAgainMovesNothing)
{
    store({TemplateSettings::capture(s.form, "共通"), TemplateSettings::capture(s.form, "末")});
    ASSERT_TRUE(list.PushButton10_Action());
    ASSERT_TRUE(other.PushButton10_Action());
    ASSERT_TRUE(QFile::rename(path(), path() + ".old"));
    ASSERT_TRUE(QDir().mkdir(path()));
    add(list, "新");
    ASSERT_EQ(messages.size(), 1);
    remove(list, "新");
    ASSERT_TRUE(QDir().rmdir(path()));
    ASSERT_TRUE(QFile::rename(path() + ".old", path()));

    add(other, "B");
    ASSERT_TRUE(list.PushButton1_Action());
    EXPECT_EQ(namesInFile(), "共通, 末, B");
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(TwoTemplateWindows, TheSameNameSavedByBothIsRefusedToTheSecondWithNothingChanged)
{
    store({named("共通")});
    ASSERT_TRUE(list.PushButton10_Action());
    ASSERT_TRUE(other.PushButton10_Action());
    remove(other, "共通");  // a change of its own, still to be saved
    add(list, "A4");
    const QByteArray saved = file();

    s2.form.setText("PageX", "148");
    add(other, "a4");  // free in its own list, taken in the file
    EXPECT_EQ(messages, QStringList{"同じテンプレート名が有ります。変更して下さい。"});
    EXPECT_EQ(file(), saved);
    EXPECT_TRUE(other.isShown());
    EXPECT_EQ(other.name(), "a4");
    // It now shows the first window's template, and still lacks 共通.
    EXPECT_EQ(namesIn(other), "A4");
    EXPECT_EQ(other.rows()[0][F::PageX], "210");

    // Under a free name it saves, with its deletion.
    other.model().setText(EditField1, "A4 小");
    other.PushButton4_Action();
    EXPECT_FALSE(other.isShown());
    EXPECT_EQ(namesInFile(), "A4, A4 小");
}

TEST_F(TwoTemplateWindows, AFileHeldByAnotherInstanceIsNeitherReadNorWritten)
{
    store({named("共通")});
    const auto impatientList = [this] {
        return std::make_unique<Window4::Behaviour>(
            s, [this](const QString& m) { messages << m; },
            Window4::Services{[this] { return path(); }, std::chrono::milliseconds(0)});
    };
    const auto impatient = impatientList();
    ASSERT_TRUE(impatient->PushButton10_Action());
    remove(*impatient, "共通");
    const QByteArray before = file();
    {
        const TemplateFile::Lock held(path());
        ASSERT_TRUE(held.held());
        EXPECT_FALSE(impatient->PushButton1_Action());
        EXPECT_TRUE(impatient->isShown());
        EXPECT_TRUE(impatient->rows().isEmpty());
        const auto late = impatientList();
        EXPECT_FALSE(late->PushButton10_Action());
        EXPECT_FALSE(late->isShown());
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("設定を保存できませんでした。"))) << messages[0].toStdString();
    for (const QString& m : messages)
        EXPECT_TRUE(m.contains(path())) << m.toStdString();
    EXPECT_EQ(file(), before);
    // Once it is let go, the same press saves.
    EXPECT_TRUE(impatient->PushButton1_Action());
    EXPECT_EQ(file(), QByteArray());
}

}  // namespace
