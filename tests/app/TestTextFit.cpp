#include "app/AlarmDialog.h"
#include "app/Application.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/StatusBarEx.h"
#include "common/AppPaths.h"
#include "common/DurationText.h"
#include "common/Gettext.h"
#include "common/QtCatalogue.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeFileChooser.h"
#include "settings/options/OptionsForm.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Where a control shows its text and how much room that text needs there, across (or, for a label
// that wraps, down); an empty text for controls that show none of their own.
struct TextPlace
{
    QString text;
    QRect place; // in the parent's coordinates
    int needed = 0;
    int room = 0;
    const char* dimension = "wide";
};

TextPlace textPlace(QWidget* w)
{
    QStyle* style = w->style();
    const QRect geometry = w->geometry();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        // The text has the room beside the indicator; the style's sizeHint asks a few pixels more
        // for the focus frame, which may touch the edge.
        auto* check = static_cast<QAbstractButton*>(w);
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect contents = style->subElementRect(qobject_cast<QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                                                                                    : QStyle::SE_CheckBoxContents,
                                                     &option, check);
        const int text = check->fontMetrics().size(Qt::TextShowMnemonic, check->text()).width();
        const QSize used(qMin(geometry.width(), geometry.width() - contents.width() + text), geometry.height());
        return {check->text(), QStyle::alignedRect(check->layoutDirection(), Qt::AlignLeft, used, geometry), text,
                contents.width()};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        // Fusion widens a button's sizeHint to 80 pixels, more than these fixed buttons have; what
        // counts is the text inside the button's frame and margins.
        int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) +
                     2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        if (button->autoDefault() || button->isDefault())
            margin += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, w);
        const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        return {button->text(), geometry, text + margin, geometry.width()};
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap())
            return {label->text(), geometry, label->heightForWidth(geometry.width()), geometry.height(), "high"};
        const QSize hint = label->sizeHint();
        const QRect used = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                               hint.boundedTo(geometry.size()), geometry);
        return {label->text(), used, hint.width(), geometry.width()};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // The hint that an empty field shows, inside the field's frame and margins.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const int text = edit->fontMetrics().horizontalAdvance(edit->placeholderText());
        return {edit->placeholderText(), geometry, text, contents.width() - 4};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
        const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The title stands on the frame's top line and has to end inside the frame.
        return {box->title(), title.translated(geometry.topLeft()), title.right() + 1, frame.right() + 1};
    }
    return {};
}

QString describe(QWidget* w, const QString& text)
{
    QStringList path;
    for (QWidget* p = w; p; p = p->parentWidget())
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return path.join(QLatin1Char('/')) + (text.isEmpty() ? QString() : QStringLiteral(" \"") + text + QLatin1Char('"'));
}

// Every shown text of window that needs more room than its control has, runs into a neighbour or
// leaves its parent.
QStringList misfits(QWidget* window)
{
    QStringList found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        const TextPlace t = textPlace(w);
        if (t.text.isEmpty())
            continue;
        if (t.needed > t.room) {
            found << describe(w, t.text) + QStringLiteral(": needs %1 px %2, has %3")
                                               .arg(t.needed)
                                               .arg(QLatin1String(t.dimension))
                                               .arg(t.room);
            continue;
        }
        QWidget* parent = w->parentWidget();
        if (!parent->contentsRect().contains(t.place))
            found << describe(w, t.text) + QStringLiteral(": leaves ") + describe(parent, QString());
        for (QObject* o : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(o);
            if (!sibling || sibling == w || sibling->isWindow() || !sibling->isVisibleTo(window))
                continue;
            // A label or a check box occupies only what its text (and indicator) covers; any other
            // control, its whole rectangle.
            const TextPlace other = textPlace(sibling);
            const bool onlyText = qobject_cast<QLabel*>(sibling) || qobject_cast<QCheckBox*>(sibling) ||
                                  qobject_cast<QRadioButton*>(sibling);
            const QRect occupied = onlyText && !other.text.isEmpty() ? other.place : sibling->geometry();
            if (occupied.intersects(t.place))
                found << describe(w, t.text) + QStringLiteral(": runs into ") + describe(sibling, other.text);
        }
    }
    return found;
}

} // namespace

// The main window, the options dialog and the alarm dialog in every language that the build
// compiles, and in English: every text must fit its control, so that a translator learns at once
// which words are too long. Offscreen and in the Fusion style, with the fonts the machine has.
class TestTextFit : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void windows_everyTextFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addRow("en") << QStringLiteral("en_GB");
        const QStringList languages =
            qEnvironmentVariable("BREVIMO_LANGUAGES").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(languages.contains(QStringLiteral("de")), "no catalogues in BREVIMO_LANGUAGES");
        for (const QString& language : languages)
            QTest::addRow("%s", qPrintable(language)) << language;
    }
    void windows_everyTextFits()
    {
        QFETCH(QString, language);
        const QString folder = QStringLiteral("/locale/") + language + QStringLiteral("/LC_MESSAGES");
        if (!language.startsWith(QStringLiteral("en"))) {
            QDir().mkpath(dir.path() + folder);
            QFile::remove(dir.path() + folder + QStringLiteral("/brevimo.mo"));
            QVERIFY(QFile::copy(qEnvironmentVariable("BREVIMO_BIN_DIR") + folder + QStringLiteral("/brevimo.mo"),
                                dir.path() + folder + QStringLiteral("/brevimo.mo")));
        }
        qputenv("LANG", (language + QStringLiteral(".UTF-8")).toLatin1());
        const AppPaths paths = AppPaths::inFolder(dir.path());
        gnugettext::resetForTesting();
        gnugettext::bindtextdomain(paths.AppName, paths.localeFolder());
        gnugettext::textdomain(paths.AppName);
        installQtCatalogue(gnugettext::language());
        if (!language.startsWith(QStringLiteral("en")))
            QVERIFY(gnugettext::gettext("Timer Expires!") != QStringLiteral("Timer Expires!"));

        FakeAudioLibrary audio;
        Program::Options settings;
        settings.paths = paths;
        settings.tray = false;
        Program program(audio, settings);
        TMainForm& form = program.window();
        const QString longest = durationText(23 * 3600 + 59 * 60 + 59);
        form.findChild<TStatusBarEx*>(QStringLiteral("statusbar"))
            ->setPanelText(1, gnugettext::format(gnugettext::gettext("Playing[%s/%s]"), {longest, longest}));
        FakeFileChooser files;
        TOptionsForm options(program.options(), program.settings(), files, &form);
        TAlarmDialog alarm(&form, alarmContentText(gnugettext::gettext("Cooking Rice")));
        alarm.dlgTaskAlarmTimer((23 * 3600 + 59 * 60 + 59) * 1000LL);
        alarm.placeOver(&form);
        form.show();
        options.show();
        alarm.show();

        // For a translator who wants to see the windows: BREVIMO_TEXT_FIT_SHOTS=<folder>.
        const QString shots = qEnvironmentVariable("BREVIMO_TEXT_FIT_SHOTS");
        if (!shots.isEmpty()) {
            for (QWidget* window : std::initializer_list<QWidget*>{&form, &options, &alarm})
                window->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, language, window->objectName()));
        }

        QStringList found = misfits(&form) + misfits(&options) + misfits(&alarm);
        // The time entry in place of the display, with its hint, as a typed digit opens it.
        form.openTimeEntry(QString());
        found << misfits(&form);
        QVERIFY2(found.isEmpty(), qPrintable(QLatin1Char('\n') + found.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestTextFit test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestTextFit.moc"
