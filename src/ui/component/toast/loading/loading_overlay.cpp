#include "ui/component/toast/loading/loading_overlay.h"

#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"

LoadingOverlayBuilder::LoadingOverlayBuilder(QWidget *child, QWidget *parent) : QWidget(parent), _child(child)
{
    if (_child)
        _child->setParent(this);
    // The router dismisses the box before it opens a page; the list bases show and dismiss it.
    FrameworkHooks &hooks = FrameworkHooks::instance();
    hooks.dismissLoading = [] { LoadingManager::dismiss(); };
    hooks.dismissLoadingOnly = [] { LoadingManager::dismissLoading(); };
    hooks.showLoading = [] { IToast::showLoading(); };
    hooks.showToast = [](const QString &message) { IToast::showToast(message); };
    LoadingManager::instance()->setOverlayEntry(this);
}

LoadingOverlayBuilder::~LoadingOverlayBuilder()
{
    if (LoadingManager::instance()->overlayEntry() == this)
        LoadingManager::instance()->setOverlayEntry(nullptr);
}

void LoadingOverlayBuilder::rebuild(const std::optional<LoadingBoxSet> &set)
{
    if (_box) {
        // A show or dismiss may come from inside an event of the old box: hide now, delete later.
        _box->hide();
        _box->deleteLater();
        _box = nullptr;
    }
    if (!set)
        return;
    _box = new CustomLoadingStack(*set, this);
    _box->fitInto(rect());
    _box->raise();
    _box->show();
}

void LoadingOverlayBuilder::resizeEvent(QResizeEvent *)
{
    if (_child)
        _child->setGeometry(rect());
    if (_box)
        _box->fitInto(rect());
}
