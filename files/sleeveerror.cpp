#include "files/sleeveerror.h"

#include <QCoreApplication>

#include <new>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SleeveError)
};

} // namespace

QString SleeveError::currentMessage()
{
    try {
        throw;
    } catch (const SleeveError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return Text::tr("Не хватило памяти.");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return Text::tr("Непредвиденная ошибка.");
    }
}
