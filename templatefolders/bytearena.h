#ifndef BYTEARENA_H
#define BYTEARENA_H

#include <QByteArray>

#include <cstddef>

// Copies of a template's files, kept from the check at load to the render in
// one mapping of their own, up to a fixed budget. Memory a process has not
// touched before costs a page fault for every 4 KiB, which made keeping the
// files on the heap dearer than reading them again; this mapping asks for
// large pages where the system gives them and is returned whole at the end.
class byteArena
{
public:
    explicit byteArena(qsizetype budget);
    ~byteArena();
    byteArena(const byteArena &) = delete;
    byteArena &operator=(const byteArena &) = delete;

    // A copy of bytes that lives as long as this arena and no longer: what is
    // handed on past it must be copied (QByteArray(data, size)). A null
    // array when the budget is spent or no memory can be had.
    QByteArray keep(const QByteArray &bytes);
    // Whether data points into this arena.
    bool holds(const char *data) const;

private:
    qsizetype m_budget;
    qsizetype m_used = 0;
    void *m_mapping = nullptr;
    size_t m_mapped = 0;
    char *m_start = nullptr;
};

#endif
