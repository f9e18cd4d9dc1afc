// FindStream: every sound in the recording, tried against the stream's entry points that
// begin with the same two samples.
#include "tests/support/StreamMatch.h"

#include <algorithm>

namespace {

// Finds a known stream in a recording by hashing pairs of neighbouring samples. StreamIndex stores
// the stream's possible entry points under such keys; Find looks up each nonzero recording
// position, and MatchingRun measures how far a candidate really agrees. FindStream builds an index
// for a single search.
long MatchingRun(const std::vector<short>& a, long i, const std::vector<short>& b, long j) {
  long n = 0;
  const long nMax = std::min(static_cast<long>(a.size()) - i, static_cast<long>(b.size()) - j);
  while (n < nMax && a[i + n] == b[j + n]) ++n;
  return n;
}

// The casts to 16 bits keep a negative sample from spreading its sign into the other half: -1 and
// 2 give 0xFFFF0002.
std::uint32_t Key(const std::vector<short>& s, long i) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(s[i])) << 16 |
         static_cast<std::uint16_t>(s[i + 1]);
}

}  // namespace

// The index keeps a reference to the stream, not a copy, so the stream must outlive it unchanged.
StreamIndex::StreamIndex(const std::vector<short>& stream, long nMaxStreamStart)
    : m_stream(stream) {
  // An entry needs two samples: a stream of 5 with a latest start of 10 gets 4 entries, and an
  // empty one gets none.
  const long nEntries = std::min(nMaxStreamStart + 1, static_cast<long>(stream.size()) - 1);
  for (long j = 0; j < nEntries; ++j) m_entries.emplace(Key(stream, j), j);
}

StreamMatch StreamIndex::Find(const std::vector<short>& recording, long nFrom,
                              long nMinLength) const {
  const long nRecording = static_cast<long>(recording.size());
  for (long i = nFrom; i + 1 < nRecording; ++i) {
    if (recording[i] == 0) continue;
    const auto [first, last] = m_entries.equal_range(Key(recording, i));
    for (auto it = first; it != last; ++it) {
      const long j = it->second;
      const long n = MatchingRun(recording, i, m_stream, j);
      // The first candidate that is long enough wins, even if another would run longer. Samples
      // gained by stepping back don't count towards this minimum.
      if (n < nMinLength) continue;
      // Silence before the stream hides its own leading zeros: take them in.
      long nBack = 0;
      // For a recording 0 0 0 5 7 and a stream 0 0 5 7, the match at 3 and 2 moves back to 1 and
      // 0.
      while (nBack < std::min(i - nFrom, j) &&
             recording[i - nBack - 1] == m_stream[j - nBack - 1]) {
        ++nBack;
      }
      return StreamMatch{i - nBack, j - nBack, n + nBack};
    }
  }
  return {};
}

StreamMatch FindStream(const std::vector<short>& recording, const std::vector<short>& stream,
                       long nFrom, long nMaxStreamStart, long nMinLength) {
  return StreamIndex(stream, nMaxStreamStart).Find(recording, nFrom, nMinLength);
}

bool AllSilentFrom(const std::vector<short>& recording, long nFrom) {
  const long nStart = std::clamp<long>(nFrom, 0, static_cast<long>(recording.size()));
  return std::all_of(recording.begin() + nStart, recording.end(), [](short v) { return v == 0; });
}
