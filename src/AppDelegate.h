#pragma once

#include <QObject>

// Application life-cycle decisions: single instance, quit-to-hide, reopening,
// the login item. One per process, owned by TidewispApp.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    bool hasShownMainWindow() const { return m_hasShownMainWindow; }

private:
    bool m_hasShownMainWindow = false;
};
