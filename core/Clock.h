#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zun {

// Time of day and date, injected so tests can pin them.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QTime timeOfDay() const { return now().time(); }
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still until moved; for tests and simulations.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0)))
        : now_(start) {}
    QDateTime now() const override { return now_; }
    void set(const QDateTime& t) { now_ = t; }
    void advanceSeconds(int s) { now_ = now_.addSecs(s); }
    void advanceMs(int ms) { now_ = now_.addMSecs(ms); }

  private:
    QDateTime now_;
};

// "hh:nn:ss", 24-hour, two digits each: the clock-time form stored in the database.
inline QString clockText(const QTime& t) {
    return t.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace zun
