#pragma once

#include <QSlider>
#include <QStyleOptionSlider>

// A horizontal track bar that reports its key and mouse events besides its changes, with tick marks,
// a selection band (SelStart..SelEnd) and a tool tip with the position while the thumb is dragged.
// The band is drawn in the highlight colour on a groove left empty, in any style, and runs the way
// the slider runs (from the right in a right-to-left layout).
//
// Event order, which the countdown relies on:
//   key:   keyDown, changed (for each step), ..., keyUp, then changed once more as the end of the
//          adjustment (Qt has no such notice of its own);
//   mouse: mouseDown, changed..., then changed as the end of the adjustment, then mouseUp.
// A change that comes while neither a key nor a button is held (setValue, the wheel) is one changed.
class TTrackBarEx : public QSlider
{
    Q_OBJECT
public:
    explicit TTrackBarEx(QWidget* parent = nullptr);

    int SelStart() const { return m_selStart; }
    int SelEnd() const { return m_selEnd; }
    void setSelStart(int value);
    void setSelEnd(int value);
    // The option the track bar is drawn with: where the style puts what, in the current direction.
    QStyleOptionSlider styleOption() const;

signals:
    void changed();
    void keyDown(int key);
    void keyUp(int key);
    void mouseDown();
    void mouseUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showPositionTip();
    int valueCentre(const QStyleOptionSlider& option, int value) const;
    // Where the band is drawn, in the groove; empty without a band.
    QRect bandRect(const QStyleOptionSlider& option) const;

    int m_selStart = 0;
    int m_selEnd = 0;
};
