#pragma once

#include <QStatusBar>

class QLabel;

// A status bar of fixed-width panels: panel 0 (120 wide, left empty) and panel 1 (200 wide, text
// aligned right), which shows the playback status.
class TStatusBarEx : public QStatusBar
{
    Q_OBJECT
public:
    explicit TStatusBarEx(QWidget* parent = nullptr);

    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    // The panel's label, for assistive technology and tests.
    QLabel* panel(int index) const { return m_panels[index]; }

private:
    QLabel* m_panels[2] = {};
};
