/*
 * Hands out copies from one anonymous mapping that the first keep() reserves. Each copy goes at
 * m_used, which only grows; nothing is freed until the destructor unmaps the mapping whole.
 */
#include "bytearena.h"

#include <cstring>
#include <sys/mman.h>

namespace {

const size_t largePage = 2 * 1024 * 1024;

} // namespace

byteArena::byteArena(qsizetype budget)
    : m_budget(budget)
{
}

byteArena::~byteArena()
{
    if (m_mapping)
        ::munmap(m_mapping, m_mapped);
}

QByteArray byteArena::keep(const QByteArray &bytes)
{
    // Checked before mapping, so a first request above the budget reserves nothing.
    if (m_used + bytes.size() > m_budget)
        return QByteArray();
    if (!m_mapping) {
        // Only address space until it is used, aligned for large pages.
        const size_t size = size_t(m_budget) + largePage;
        void *mapping = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapping == MAP_FAILED) {
            // With a zero budget, every later non-empty request fails at the check above.
            m_budget = 0;
            return QByteArray();
        }
        m_mapping = mapping;
        m_mapped = size;
        const auto at = reinterpret_cast<quintptr>(mapping);
        m_start = reinterpret_cast<char *>((at + largePage - 1) & ~quintptr(largePage - 1));
#ifdef MADV_HUGEPAGE
        ::madvise(m_start, size_t(m_budget), MADV_HUGEPAGE);
#endif
    }
    char *copy = m_start + m_used;
    if (!bytes.isEmpty())
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    m_used += bytes.size();
    // Empty, but not null: null says "not kept".
    return bytes.isEmpty() ? QByteArray("", 0) : QByteArray::fromRawData(copy, bytes.size());
}

bool byteArena::holds(const char *data) const
{
    return m_start && data >= m_start && data < m_start + m_budget;
}
