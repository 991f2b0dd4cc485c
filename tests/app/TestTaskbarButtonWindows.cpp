#include "app/platform/TaskbarButton.h"
#include "app/platform/TaskbarList_win.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <windows.h>

#include <vector>

Q_DECLARE_METATYPE(TaskbarProgressState)

namespace {

// What a window's button was asked, in order: a value (completed of total) or a state.
struct Call
{
    HWND window;
    bool value;
    ULONGLONG completed;
    ULONGLONG total;
    TBPFLAG state;
};

std::vector<Call> g_calls;
int g_made = 0; // shell objects asked for

// Stands in for the shell's task-bar object: it records the progress it is asked to show.
class FakeTaskbarList : public ITaskbarList3
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_ITaskbarList || riid == IID_ITaskbarList2 ||
            riid == IID_ITaskbarList3) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE HrInit() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetProgressValue(HWND window, ULONGLONG completed, ULONGLONG total) override
    {
        g_calls.push_back({window, true, completed, total, TBPF_NOPROGRESS});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetProgressState(HWND window, TBPFLAG state) override
    {
        g_calls.push_back({window, false, 0, 0, state});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override { return S_OK; }

private:
    ULONG m_references = 1;
};

ITaskbarList3* makeFake()
{
    ++g_made;
    return new FakeTaskbarList;
}

} // namespace

// A window's task-bar button as the Windows files fill it, with a stand-in for the shell's object:
// which state and value reach which window, and a button that Explorer makes later.
class TestTaskbarButtonWindows : public QObject
{
    Q_OBJECT

    static HWND hwndOf(QWidget& window) { return reinterpret_cast<HWND>(window.winId()); }

private slots:
    void init()
    {
        g_calls.clear();
        g_made = 0;
        taskbar_win::createTaskbarList = &makeFake;
    }

    void show_reachesItsWindowsButton_valueBeforeState_data()
    {
        QTest::addColumn<TaskbarProgressState>("state");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("flag");
        QTest::addRow("counting") << TaskbarProgressState::Normal << 40 << int(TBPF_NORMAL);
        QTest::addRow("held") << TaskbarProgressState::Paused << 40 << int(TBPF_PAUSED);
        QTest::addRow("alarm") << TaskbarProgressState::Error << 100 << int(TBPF_ERROR);
    }
    void show_reachesItsWindowsButton_valueBeforeState()
    {
        QFETCH(TaskbarProgressState, state);
        QFETCH(int, percent);
        QFETCH(int, flag);
        QWidget window;
        window.show();
        const HWND handle = hwndOf(window);
        TaskbarButton button(window);
        button.show(state, percent);
        QCOMPARE(g_made, 1);
        QCOMPARE(g_calls.size(), std::size_t(2));
        // A value set on a bar without progress would make it a normal one: it goes first.
        QVERIFY(g_calls[0].value);
        QCOMPARE(g_calls[0].window, handle);
        QCOMPARE(g_calls[0].completed, ULONGLONG(percent));
        QCOMPARE(g_calls[0].total, ULONGLONG(100));
        QVERIFY(!g_calls[1].value);
        QCOMPARE(g_calls[1].window, handle);
        QCOMPARE(int(g_calls[1].state), flag);

        g_calls.clear();
        button.show(TaskbarProgressState::None, 0);
        QCOMPARE(g_calls.size(), std::size_t(1));
        QCOMPARE(int(g_calls[0].state), int(TBPF_NOPROGRESS));
        QCOMPARE(g_made, 1); // one shell object a button
    }

    // A window that never shows progress asks the shell for nothing.
    void nothingShown_asksTheShellForNothing()
    {
        QWidget window;
        window.show();
        TaskbarButton button(window);
        button.show(TaskbarProgressState::None, 0);
        QCOMPARE(g_made, 0);
        QVERIFY(g_calls.empty());
    }

    // Before its window is made there is no button: what was asked last is shown when Explorer says
    // it has made the button, and again each time it says so (after a restart of Explorer); another
    // window's button is not this one's.
    void buttonMadeLater_showsWhatWasAskedLast()
    {
        QWidget window;
        TaskbarButton button(window);
        button.show(TaskbarProgressState::Normal, 10);
        button.show(TaskbarProgressState::Paused, 25);
        QVERIFY(g_calls.empty());
        window.show();
        const HWND handle = hwndOf(window);
        const UINT created = RegisterWindowMessageW(L"TaskbarButtonCreated");
        QWidget other;
        other.show();
        SendMessageW(hwndOf(other), created, 0, 0);
        QVERIFY(g_calls.empty());
        for (int round = 1; round <= 2; ++round) {
            SendMessageW(handle, created, 0, 0);
            QCOMPARE(g_calls.size(), std::size_t(2 * round));
            QCOMPARE(g_calls.back().window, handle);
            QCOMPARE(int(g_calls.back().state), int(TBPF_PAUSED));
            QCOMPARE(g_calls[g_calls.size() - 2].completed, ULONGLONG(25));
        }
    }
};

QTEST_MAIN(TestTaskbarButtonWindows)
#include "TestTaskbarButtonWindows.moc"
