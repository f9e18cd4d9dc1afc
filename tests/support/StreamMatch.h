// Finding a synthesized stream in a recording of the sound server's monitor: where it
// starts and how far it runs sample for sample. The monitor may miss the first milliseconds
// of a stream (the server mixes a new stream in a little late), so the match may begin a
// little way into the stream.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct StreamMatch {
  long nRecord = -1;  // recording index of the first matched sample; -1 if none
  long nStream = 0;   // stream index of that sample
  long nLength = 0;   // samples that match from there on, in order, without a gap
};

// A stream's entry points, by the two samples they begin with, for finding it again and again.
class StreamIndex {
 public:
  // The stream may enter a recording no later than nMaxStreamStart.
  StreamIndex(const std::vector<short>& stream, long nMaxStreamStart);
  // The first place at or after nFrom where the recording follows the stream for at least
  // nMinLength samples.
  StreamMatch Find(const std::vector<short>& recording, long nFrom, long nMinLength = 441) const;

 private:
  const std::vector<short>& m_stream;
  std::unordered_multimap<std::uint32_t, long> m_entries;
};

// The same, once.
StreamMatch FindStream(const std::vector<short>& recording, const std::vector<short>& stream,
                       long nFrom, long nMaxStreamStart, long nMinLength = 441);

// True when every sample from index nFrom on is 0 (also when nFrom is past the end).
bool AllSilentFrom(const std::vector<short>& recording, long nFrom);
