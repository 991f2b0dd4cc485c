#include "app/platform/TaskbarButton.h"
#include "app/platform/TaskbarList_win.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include <windows.h>

namespace taskbar_win {
namespace {

ITaskbarList3* createShellTaskbarList()
{
    // COM is the GUI thread's already: Qt's windows platform initialises OLE there.
    ITaskbarList3* list = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&list))) || !list)
        return nullptr;
    if (FAILED(list->HrInit())) {
        list->Release();
        return nullptr;
    }
    return list;
}

} // namespace

CreateTaskbarList createTaskbarList = &createShellTaskbarList;

} // namespace taskbar_win

struct TaskbarButton::Private : QAbstractNativeEventFilter
{
    explicit Private(QWidget& window) : window(window) {}
    ~Private() override
    {
        if (list)
            list->Release();
    }

    // Explorer says so to each window whose button it has made: at first, and again after a restart.
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == buttonCreated && msg->hwnd == hwnd())
            apply();
        return false;
    }

    // The window's handle, if it has one yet: asking for one would make it.
    HWND hwnd() const { return reinterpret_cast<HWND>(window.internalWinId()); }

    void apply()
    {
        const HWND handle = hwnd();
        if (!handle)
            return;
        // Nothing shown yet needs no shell object: a window that never counts loads none.
        if (!list && state == TaskbarProgressState::None)
            return;
        if (!list && !(list = taskbar_win::createTaskbarList()))
            return;
        if (state == TaskbarProgressState::None) {
            list->SetProgressState(handle, TBPF_NOPROGRESS);
            return;
        }
        // The value first: set on a bar without progress it would make the bar a normal one again.
        list->SetProgressValue(handle, ULONGLONG(percent), 100);
        list->SetProgressState(handle, state == TaskbarProgressState::Paused  ? TBPF_PAUSED
                                       : state == TaskbarProgressState::Error ? TBPF_ERROR
                                                                              : TBPF_NORMAL);
    }

    QWidget& window;
    const UINT buttonCreated = RegisterWindowMessageW(L"TaskbarButtonCreated");
    ITaskbarList3* list = nullptr;
    TaskbarProgressState state = TaskbarProgressState::None;
    int percent = 0;
};

TaskbarButton::TaskbarButton(QWidget& window) : d(std::make_unique<Private>(window))
{
    QCoreApplication::instance()->installNativeEventFilter(d.get());
}

TaskbarButton::~TaskbarButton()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(d.get());
}

void TaskbarButton::show(TaskbarProgressState state, int percent)
{
    d->state = state;
    d->percent = qBound(0, percent, 100);
    d->apply();
}
