// kest-render against the window program, for the same settings: its sound is the stream that
// a window plays, its tables are what the view holds after each command, its picture is the
// window surface of a view of the same width, and the biquads of its coefficient file
// reproduce the sound.
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/MainFrm.h"
#include "platform/gdi/WindowSurface.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/CanvasPicture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/PlotReading.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/RenderProcess.h"
#include "tests/support/WaveSinks.h"
#include "view/KestView.h"

namespace {

constexpr int kBlock = CKestView::kBlockSamples;

// A point as a user gives it, in the text of the file and of the dialog's fields; null for a
// value not given.
struct PointText {
  // Must be 1 to 5, because EnterInDialog uses point - 1 as an index into arrays of five control
  // ids.
  int point;
  // In the dialog only the first character counts, and "1" means checked. The file gets the text
  // as it stands.
  const char* enable;
  const char* freq;
  const char* gain;
};

// Whatever is null or absent here is left out of the file and left alone in the dialog, so both
// programs keep their own default for it. The tests hold only if those defaults agree.
struct Settings {
  const char* name;
  std::vector<PointText> points;
  const char* waveFreq;
  const char* duty;
};

// clang-format off
const Settings kNewWindow{"a new window", {}, nullptr, nullptr};
const Settings kTwoMorePoints{"two more points and a 440 Hz source",
                              {{2, "1", "500", "20"}, {3, "1", "2500", "12.5"}}, "440", "30"};
// The number texts take less usual forms: an exponent, a plus sign and spaces on both sides. The
// file reader and the dialog must get the same value from each, for example 1000 from "1e3" and
// 500 from "0.5e3".
const Settings kPointOneOff{"point 1 off, numbers as they are typed",
                            {{1, "0", nullptr, nullptr}, {4, "1", "1e3", "+6"},
                             {5, "1", " 3000 ", "-3"}}, "0.5e3", nullptr};
const Settings kFiveSections{"five sections",
                             {{1, "1", "700", "30"}, {2, "1", "1100", "25"}, {3, "1", "1900", "20"},
                              {4, "1", "3100", "15"}, {5, "1", "5300", "10"}}, "250", nullptr};
const Settings kPointAt0Hz{"a point at 0 Hz", {{2, "1", "0", "10"}}, nullptr, nullptr};
// clang-format on
const Settings* const kAllSettings[] = {&kNewWindow, &kTwoMorePoints, &kPointOneOff, &kFiveSections,
                                        &kPointAt0Hz};

// Render and WindowWith both ask this, so for a new window neither a file is written nor the
// dialog opened.
bool HasSettings(const Settings& s) { return !s.points.empty() || s.waveFreq || s.duty; }

// Point 4 of kPointOneOff becomes the lines [Point4], Enable=1, Freq=1e3 and Gain=+6. A null value
// leaves its key out instead of writing an empty one, and [Wave] appears once, only if one of its
// keys follows.
QByteArray IniOf(const Settings& s) {
  QByteArray ini;
  for (const PointText& p : s.points) {
    ini += "[Point" + QByteArray::number(p.point) + "]\n";
    if (p.enable) ini += QByteArray("Enable=") + p.enable + "\n";
    if (p.freq) ini += QByteArray("Freq=") + p.freq + "\n";
    if (p.gain) ini += QByteArray("Gain=") + p.gain + "\n";
  }
  if (s.waveFreq || s.duty) ini += "[Wave]\n";
  if (s.waveFreq) ini += QByteArray("Freq=") + s.waveFreq + "\n";
  if (s.duty) ini += QByteArray("Duty=") + s.duty + "\n";
  return ini;
}

// The same settings as a user enters them: each box to its state first, then the texts.
void EnterInDialog(DialogDriver& d, const Settings& s) {
  // In these three arrays the entry at index i belongs to point i + 1, so their order must stay
  // that of the points.
  const int boxes[] = {IDC_ENABLE1, IDC_ENABLE2, IDC_ENABLE3, IDC_ENABLE4, IDC_ENABLE5};
  const int freqs[] = {IDC_FREQ1, IDC_FREQ2, IDC_FREQ3, IDC_FREQ4, IDC_FREQ5};
  const int gains[] = {IDC_GAIN1, IDC_GAIN2, IDC_GAIN3, IDC_GAIN4, IDC_GAIN5};
  for (const PointText& p : s.points) {
    const int i = p.point - 1;
    // A click toggles the box, so it is made only when the present state differs from the wanted
    // one. Clicking regardless would switch off a point that is already on.
    if (p.enable && d.IsChecked(boxes[i]) != (p.enable[0] == '1')) d.Click(boxes[i]);
    if (p.freq) d.Type(freqs[i], QString::fromUtf8(p.freq));
    if (p.gain) d.Type(gains[i], QString::fromUtf8(p.gain));
  }
  if (s.waveFreq) d.Type(IDC_WAVE_FREQ, QString::fromUtf8(s.waveFreq));
  if (s.duty) d.Type(IDC_DUTY, QString::fromUtf8(s.duty));
  // OK comes last, after all the fields are filled, so that the dialog accepts them together.
  d.Click(IDOK);
}

// Lowest byte first, as WAV headers store numbers: 44100 is 0xAC44 and gives the bytes 44 AC 00
// 00.
QByteArray Le32(quint32 v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}

// The low half comes first in Le32, so its first two bytes are the 16-bit form.
QByteArray Le16(quint16 v) { return Le32(v).left(2); }

// The direct-form biquads of the coefficient file run on the sine source, one after the
// other, each y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2], and truncated
// to 16 bits as the sound is.
std::vector<short> BiquadSound(const CsvTable& coefficients, double waveFreq, int nSamples) {
  struct Stage {
    double b0, b1, b2, a1, a2;
    // Each section starts at rest, so the result matches only sound taken from the very start of a
    // stream.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  std::vector<Stage> stages;
  for (const std::vector<double>& r : coefficients.rows) {
    // Columns 8 to 12 are b0, b1, b2, a1 and a2 in the header that the table test checks. The four
    // delay values are not listed and take their zeros.
    stages.push_back({r[8], r[9], r[10], r[11], r[12]});
  }
  // atan(1) is a quarter of pi, so eight times that is a full turn.
  const double twoPi = std::atan(1.0) * 8.0;
  double phase = 0.0;
  std::vector<short> out;
  for (int n = 0; n < nSamples; ++n) {
    double v = std::sin(phase) * 10000.0;
    // The sections are in series: v carries the output of one into the next, and after the last it
    // is the sample.
    for (Stage& s : stages) {
      const double y = s.b0 * v + s.b1 * s.x1 + s.b2 * s.x2 - s.a1 * s.y1 - s.a2 * s.y2;
      // The older value is moved before the newer one is overwritten; in the other order both
      // delays would hold the same sample.
      s.x2 = s.x1;
      s.x1 = v;
      s.y2 = s.y1;
      s.y1 = y;
      v = y;
    }
    // The sum may exceed 16 bits at high gains. Going through long long drops the fraction and
    // then keeps the low 16 bits, so 40000.7 becomes -25536, whereas a direct conversion of such a
    // double to short is undefined.
    out.push_back(static_cast<short>(static_cast<long long>(v)));
    phase = std::atan(1.0) * waveFreq * 8.0 / 44100.0 + phase;
    // One subtraction is enough as long as the step is less than a turn, that is, for source
    // frequencies below 44100 Hz.
    if (phase / twoPi > 1.0) phase = phase - twoPi;
  }
  return out;
}

// Each test gives one Settings to both sides: Render passes it to the program as a file,
// WindowWith enters it in a new window, and the test then compares the program's output with what
// that window holds, plays or shows.
class RenderTest : public AppFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartApp());
    MainFrame()->m_hWnd->resize(1400, 1000);
    ProcessEvents();
  }

  // kest-render with the settings written to a file (none for a new window) and these options.
  ::testing::AssertionResult Render(const Settings& s, const QStringList& options) {
    QStringList args = options;
    if (HasSettings(s)) {
      const QString ini = Path("settings.ini");
      // The same name is used each time, so a later call in a test replaces the earlier settings.
      WriteBytes(ini, IniOf(s));
      args << ini;
    }
    // The exit code and the error text go into the assertion message, so a failed run explains
    // itself at the ASSERT_TRUE.
    const RenderRun run = RunKestRender(args);
    if (run.exitCode == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "exit " << run.exitCode << ": " << run.err.toStdString();
  }

  // A new window that has accepted the same settings through its dialog.
  CKestView* WindowWith(const Settings& s) {
    // A fresh window for each call keeps settings and phase of the previous case out of this one.
    Command(ID_FILE_NEW);
    CKestView* view = ActiveView();
    if (view == nullptr) return nullptr;
    if (HasSettings(s)) {
      // The handler is set before the command that opens the dialog, so that it is in place when
      // the dialog appears.
      WhenDialogOpens([&s](DialogDriver& d) { EnterInDialog(d, s); });
      Command(ID_SETTINGS);
    }
    return view;
  }

  QString Path(const QString& name) const { return m_dir.filePath(name); }
  CsvTable Csv(const QString& name) const { return ReadCsv(ReadBytes(Path(name))); }

  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(RenderTest, TheSoundIsTheStreamThatAWindowPlays) {
  WaveSinks sinks(4.0);
  // Index of the sink that the next run will fill. Sinks of earlier settings stay in the list, so
  // it moves on by one for each case.
  int nSink = 0;
  for (const Settings* s : kAllSettings) {
    SCOPED_TRACE(s->name);
    ASSERT_TRUE(Render(*s, {"--wav", Path("sound.wav"), "--blocks", "6"}));
    const QByteArray wav = ReadBytes(Path("sound.wav"));
    const quint32 dataBytes = 6 * kBlock * 2;
    // 36 is the 44-byte header less the 8 bytes up to and including the size field, and 88200 is
    // 44100 samples of 2 bytes each second.
    const QByteArray header = "RIFF" + Le32(36 + dataBytes) + "WAVEfmt " + Le32(16) + Le16(1) +
                              Le16(1) + Le32(44100) + Le32(88200) + Le16(2) + Le16(16) + "data" +
                              Le32(dataBytes);
    ASSERT_EQ(wav.size(), 44 + static_cast<qsizetype>(dataBytes));
    EXPECT_EQ(wav.left(44), header);

    CKestView* view = WindowWith(*s);
    ASSERT_NE(view, nullptr);
    Command(ID_RUN);
    // Count is tested first, since the sink does not exist until playing has begun. Six blocks
    // must have arrived before the stop, or the comparison below would run past the end of the
    // tape.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sinks.Count() > nSink && sinks.Samples(nSink).size() >= 6u * kBlock; },
        10000));
    Command(ID_STOP);
    const std::vector<short> tape = sinks.Samples(nSink++);
    const std::vector<short> samples = WavSamples(wav);
    // Only the length of the file is compared, because the window may have played further blocks
    // before it stopped.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), tape.begin()))
        << "the file is not the stream that the window played";
  }
}

TEST_F(RenderTest, TheTablesAreWhatTheViewHoldsAfterEachCommand) {
  for (const Settings* s : kAllSettings) {
    SCOPED_TRACE(s->name);
    ASSERT_TRUE(Render(*s, {"--response", Path("r.csv"), "--waveform", Path("w.csv"), "--spectrum",
                            Path("s.csv"), "--coefficients", Path("c.csv")}));
    CKestView* view = WindowWith(*s);
    ASSERT_NE(view, nullptr);

    const CsvTable response = Csv("r.csv");
    EXPECT_EQ(response.header, "frequency_hz,level_db,x,y");
    Command(ID_FREQ_RESPONSE);
    Plot plot = PlotOf(view);
    const std::vector<double> freqs = SweepFrequencies();
    ASSERT_EQ(response.rows.size(), freqs.size());
    for (int i = 0; i < static_cast<int>(freqs.size()); ++i) {
      const std::vector<double>& r = response.rows[i];
      // Exact equality of doubles: the file has to carry enough digits for each value to read back
      // unchanged.
      EXPECT_EQ(r[0], freqs[i]);
      EXPECT_EQ(CPoint(static_cast<int>(r[2]), static_cast<int>(r[3])), Nth(plot, i)) << r[0];
    }
    // The level of the last frequency is the one the view plotted last.
    const std::vector<double>& last = response.rows.back();
    EXPECT_EQ(view->m_dRespY, (view->m_dRespTopDb - last[1]) / view->m_dRespDbPerRow);

    // The block that the command is about to plot, from a copy of the view's parameters.
    CKestView reference;
    // The copy must be taken before ID_WAVEFORM, which moves the view's phase on. Making one block
    // moves the copy's phase equally, and the check after the loop compares the two.
    CopyParameters(*view, reference);
    std::vector<short> block;
    AppendBlocks(reference, block, 1);
    const CsvTable waveform = Csv("w.csv");
    EXPECT_EQ(waveform.header, "index,sample,x,y");
    Command(ID_WAVEFORM);
    plot = PlotOf(view);
    ASSERT_EQ(waveform.rows.size(), static_cast<std::size_t>(kBlock));
    for (int n = 0; n < kBlock; ++n) {
      const std::vector<double>& r = waveform.rows[n];
      EXPECT_EQ(r[0], n);
      EXPECT_EQ(r[1], block[n]) << n;
      EXPECT_EQ(CPoint(static_cast<int>(r[2]), static_cast<int>(r[3])), Nth(plot, n)) << n;
    }
    EXPECT_EQ(view->m_dPhase, reference.m_dPhase);

    const CsvTable spectrum = Csv("s.csv");
    EXPECT_EQ(spectrum.header, "bin,frequency_hz,level_db,x,y");
    Command(ID_FFT);
    plot = PlotOf(view);
    // Bins 0 to 1000 at 20 Hz apart, so the last row is 20000 Hz.
    ASSERT_EQ(spectrum.rows.size(), 1001u);
    for (int k = 0; k <= 1000; ++k) {
      const std::vector<double>& r = spectrum.rows[k];
      EXPECT_EQ(r[0], k);
      EXPECT_EQ(r[1], 20.0 * k);
      EXPECT_EQ(r[2], view->m_sSpectrumDb[k]) << k;
      EXPECT_EQ(CPoint(static_cast<int>(r[3]), static_cast<int>(r[4])), Nth(plot, k)) << k;
    }

    const CsvTable coefficients = Csv("c.csv");
    EXPECT_EQ(coefficients.header,
              "point,peak_hz,gain_db,gain,inv_q,f0_hz,omega_44100,omega_40960,b0,b1,b2,a1,a2");
    // Section 1 is expected even when point 1 is off, as in kPointOneOff; the others appear only
    // when enabled, in ascending order.
    std::vector<int> sections = {1};
    for (int n = 2; n <= 5; ++n) {
      if (view->m_bPointEnable[CKestView::P5First(n)] == 1) sections.push_back(n);
    }
    ASSERT_EQ(coefficients.rows.size(), sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const std::vector<double>& r = coefficients.rows[i];
      const int n = sections[i];
      EXPECT_EQ(r[0], n);
      EXPECT_EQ(r[1], view->m_dPointFreq[CKestView::P5First(n)]);
      EXPECT_EQ(r[2], view->m_dPointGainDb[CKestView::P5First(n)]);
      EXPECT_EQ(r[3], view->m_dPointGain[CKestView::P5First(n)]);
      EXPECT_EQ(r[4], view->m_dPointInvQ[CKestView::P1First(n)]);
      // The frequency is checked through the omega it yields. The multiplications keep this order
      // because a different one could round differently and break the exact comparison.
      EXPECT_EQ(std::atan(1.0) * r[5] * 8.0 / 44100.0, view->m_dPointOmega[CKestView::P1First(n)]);
      EXPECT_EQ(r[6], view->m_dPointOmega[CKestView::P1First(n)]);
      EXPECT_EQ(r[7], view->m_dPointOmegaFft[CKestView::P1First(n)]);
    }
  }
}

TEST_F(RenderTest, TheCoefficientFilesBiquadsReproduceTheSoundWithinAFewLsb) {
  for (const Settings* s : kAllSettings) {
    SCOPED_TRACE(s->name);
    ASSERT_TRUE(
        Render(*s, {"--coefficients", Path("c.csv"), "--wav", Path("sound.wav"), "--blocks", "1"}));
    // This window is never run; it only supplies the source frequency as the program understood it
    // from the text.
    CKestView* view = WindowWith(*s);
    ASSERT_NE(view, nullptr);
    const std::vector<short> sound = WavSamples(ReadBytes(Path("sound.wav")));
    const std::vector<short> biquads = BiquadSound(Csv("c.csv"), view->m_dWaveFreq, kBlock);
    ASSERT_EQ(sound.size(), biquads.size());
    int worst = 0;
    for (int n = 0; n < kBlock; ++n) {
      // Both wrap at 16 bits; the difference is taken the same way.
      worst = std::max(worst, std::abs(static_cast<short>(sound[n] - biquads[n])));
    }
    // Truncation can turn a tiny rounding difference into a whole step: 4.9999 gives 4 where 5.0
    // gives 5. Taking the difference in 16 bits also makes 32767 and -32768 one step apart, not
    // 65535.
    EXPECT_LE(worst, 3) << "samples differ by up to " << worst;
  }
}

TEST_F(RenderTest, ThePictureIsTheWindowSurfaceOfAViewOfTheSameWidth) {
  const struct {
    const Settings* settings;
    const char* plot;
    UINT command;
    int width;
  } cases[] = {
      {&kNewWindow, "response", ID_FREQ_RESPONSE, 640},
      {&kTwoMorePoints, "waveform", ID_WAVEFORM, 1000},
      {&kFiveSections, "spectrum", ID_FFT, 760},
      {&kPointOneOff, "response", ID_FREQ_RESPONSE, 150},
      {&kFiveSections, "waveform", ID_WAVEFORM, 99},
      {&kTwoMorePoints, "spectrum", ID_FFT, 213},
      {&kPointAt0Hz, "waveform", ID_WAVEFORM, 333},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.settings->name) + ", " + c.plot + ", " + std::to_string(c.width));
    ASSERT_TRUE(Render(*c.settings, {"--png", Path("plot.png"), "--plot", c.plot, "--width",
                                     QString::number(c.width)}));
    const QImage png(Path("plot.png"));
    // Integer division drops the fraction: 640 gives 300, 1000 gives 468 and 99 gives 46.
    const int height = c.width * 300 / 640;
    ASSERT_EQ(png.size(), QSize(c.width, height));

    CKestView* view = WindowWith(*c.settings);
    ASSERT_NE(view, nullptr);
    // The size is set before the command, so that the plot is drawn for the width under test.
    ASSERT_TRUE(ResizeClient(view, c.width, height));
    Command(c.command);
    // The loaded PNG may have another pixel format, so it is converted before the images are
    // compared.
    EXPECT_TRUE(SameImage(png.convertToFormat(QImage::Format_RGB32), view->Surface()->Image()));
  }
}
