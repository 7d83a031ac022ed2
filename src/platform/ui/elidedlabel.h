#pragma once
// A one-line label of plain text that asks for no more width than a few characters (the least it
// is given, an ellipsis at the least), though it prefers its whole text: a text wider than the
// label is cut at its end with "…", and the whole text shows on hover (as the tooltip, unless one
// is set). A long status text thus never widens its window past the screen.
//
//     QLabel *notice = new ElidedLabel;         // may be cut down to "…"
//     QLabel *name = new ElidedLabel(30);       // keeps 30 characters, or its whole text if shorter
//     notice->setText(longText);                // shown cut to the label's width
#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidedLabel(int leastCharacters = 0, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // Whether the text is shown cut.
    bool isCut() const;

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    // Where the text is drawn: the contents less the margin and the indent on its aligned side.
    QRect textRect() const;

    int leastCharacters_;
};
