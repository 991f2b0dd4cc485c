/*
 * Builds the two panels as sunken labels, added from the left, and reads or sets their text by
 * index. The index goes straight into a two-element array without a check, so callers must pass 0
 * or 1.
 */
#include "app/StatusBarEx.h"

#include "common/Gettext.h"
#include "common/widgets/Accessible.h"

#include <QLabel>

TStatusBarEx::TStatusBarEx(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    const int widths[2] = {120, 200};
    for (int i = 0; i < 2; ++i) {
        // The bar is the parent of each label and deletes it; m_panels only points to them.
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i));
        m_panels[i]->setFixedWidth(widths[i]);
        m_panels[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        addWidget(m_panels[i]);
    }
    m_panels[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_panels[0]->setAccessibleName(gnugettext::N_("Countdown status"));
    m_panels[1]->setAccessibleName(gnugettext::N_("Playback status"));
    // The playback status changes every second while a sound plays: read on request, announced by
    // the owner only.
    for (QLabel* panel : m_panels)
        accessible::exposeText(panel);
}

QString TStatusBarEx::panelText(int index) const
{
    return m_panels[index]->text();
}

void TStatusBarEx::setPanelText(int index, const QString& text)
{
    // Text that is already shown leaves the label untouched.
    if (m_panels[index]->text() != text)
        m_panels[index]->setText(text);
}
