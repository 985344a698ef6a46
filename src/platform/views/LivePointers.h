#pragma once
#include <QList>
#include <QPointer>

/// The objects of `pointers` that still exist, in order (guarded lists of views and screens
/// skip the ones destroyed meanwhile). Call it on the thread the objects live on.
template <class T>
QList<T*> livePointers(const QList<QPointer<T>>& pointers)
{
    QList<T*> live;
    for (const auto& pointer : pointers)
        if (pointer)
            live.append(pointer);
    return live;
}
