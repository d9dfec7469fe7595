/*
 * Two stacked buttons and the Up and Down keys all lead to step(), which stores the new position
 * before it emits clicked(), so a handler can read position() at once. setPosition and setRange
 * clamp the position too but emit nothing, so a handler may call them without starting a loop.
 */
#include "app/updownarrows.h"

#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

UpDownArrows::UpDownArrows(QWidget *parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    m_up->setAccessibleName(tr("Больше"));
    m_down->setAccessibleName(tr("Меньше"));
    // A click on a button leaves the focus where it was; the keys work when this widget itself is
    // reached with Tab.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::TabFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDownArrows::resizeEvent(QResizeEvent *)
{
    // The lower button takes the odd pixel: a height of 21 is split into 10 and 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

void UpDownArrows::setRange(int minimum, int maximum)
{
    m_min = minimum;
    // A maximum below the minimum is raised to it, as std::clamp needs ordered bounds: setRange(5,
    // 3) leaves only 5.
    m_max = std::max(minimum, maximum);
    m_position = std::clamp(m_position, m_min, m_max);
}

void UpDownArrows::setPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
}

void UpDownArrows::step(int delta)
{
    const int next = std::clamp(m_position + delta, m_min, m_max);
    if (next == m_position)
        return;
    m_position = next;
    emit clicked();
}

void UpDownArrows::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        step(1);
    else if (event->key() == Qt::Key_Down)
        step(-1);
    else
        QWidget::keyPressEvent(event);
}
