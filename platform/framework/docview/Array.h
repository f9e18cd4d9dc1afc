// CArray: a growable array of values. It grows in steps of an eighth of its size (at least 4,
// at most 1024 elements) unless a step is given, and frees its storage when emptied.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

using INT_PTR = std::ptrdiff_t;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;
  ~CArray() = default;

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }

  // Sets the size; new elements are value-initialised. nGrowBy -1 keeps the current step.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize <= 0) {
      RemoveAll();
      return;
    }
    if (nNewSize > m_nMaxSize) {
      INT_PTR grow = m_nGrowBy;
      if (grow == 0) grow = std::clamp<INT_PTR>(m_nSize / 8, 4, 1024);
      Reallocate(std::max(nNewSize, m_nMaxSize + grow));
    }
    for (INT_PTR i = m_nSize; i < nNewSize; ++i) m_pData[i] = TYPE();
    m_nSize = nNewSize;
  }

  void RemoveAll() {
    m_pData.reset();
    m_nSize = 0;
    m_nMaxSize = 0;
  }

  INT_PTR Add(ARG_TYPE newElement) {
    INT_PTR nIndex = m_nSize;
    SetSize(m_nSize + 1);
    m_pData[nIndex] = newElement;
    return nIndex;
  }

  const TYPE& operator[](INT_PTR nIndex) const { return m_pData[nIndex]; }
  TYPE& operator[](INT_PTR nIndex) { return m_pData[nIndex]; }

  // Capacity reserved, for tests of the growth rule.
  INT_PTR GetAllocatedSize() const { return m_nMaxSize; }

 private:
  void Reallocate(INT_PTR nNewMax) {
    auto pNew = std::make_unique<TYPE[]>(static_cast<std::size_t>(nNewMax));
    std::copy(m_pData.get(), m_pData.get() + m_nSize, pNew.get());
    m_pData = std::move(pNew);
    m_nMaxSize = nNewMax;
  }

  std::unique_ptr<TYPE[]> m_pData;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  INT_PTR m_nGrowBy = 0;
};
