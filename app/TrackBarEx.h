#pragma once

#include <QSlider>

// A horizontal track bar that reports its key and mouse events besides its changes, with tick marks,
// a selection band (SelStart..SelEnd) and a tool tip with the position while the thumb is dragged.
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

    int m_selStart = 0;
    int m_selEnd = 0;
};
