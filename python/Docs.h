// The module's documentation: what help(kest) shows, name by name.
#pragma once

namespace docs {

// Raw string, so line breaks, quotes and the example's backslashes reach help() as typed, and the
// text ends at the first closing delimiter. The figures hang together and must change together: 11
// blocks of 4000 samples are 44000 samples, 0.998 s at 44100 per second, and 40960 / 2048 gives
// the 20 Hz a bin.
inline constexpr const char* kModule = R"doc(Kest's simulator as a Python module.

A chain of up to five resonances, each a point (a peak frequency in Hz and a
peak height in dB) that becomes a second-order low-pass section; a sine of
amplitude 10000 drives the cascade, and the output is 16-bit mono sound at
44100 samples per second, in blocks of 4000 samples.  The module computes with
the program's own code, so every number is the one that a document window
plays and plots, and the one that kest-render writes.

kest.Settings
    The settings dialog's values: five points (enable, freq_hz, gain_db),
    Point1 first, and the source (freq_hz, duty, rise, fall).  They are
    checked as the dialog checks them on OK; a value it refuses raises
    ValueError naming the field and what it allows.  Settings.read(path) and
    Settings.from_ini(text) read kest-render's settings files (one that it
    refuses raises kest.SettingsError, a ValueError), to_ini() writes one.

kest.Simulator(settings=None)
    A new document window after OK in its settings dialog, playing:
    blocks(n) gives the next n blocks of sound as numpy int16 samples, the
    phase and the sections' states going on from call to call as the
    window's refills go on.  waveform(), response() and spectrum() compute
    what the window's plot commands compute, as numpy structured arrays with
    the columns of kest-render's CSV tables, and leave the simulator as those
    commands leave the window.  coefficients() gives the sections' table,
    sos() the sections for scipy.signal.sosfilt, apply(settings) is OK in
    the settings dialog while it plays.

Simulators pickle with their whole state, so a copy (in another process, on
another machine) goes on bit for bit.  They compute with the GIL released:
threads that each have a simulator compute at once; threads that share one
take turns.  Nothing needs a display or a sound server.

An argument of the wrong type raises TypeError naming the parameter and the
type it takes (a bool is a flag, never a number); a value that the dialog
refuses raises ValueError naming the field and echoing the value given.

Constants
    SAMPLE_RATE           44100, the sound's samples per second
    BLOCK_SAMPLES         4000, the samples of a block
    SPECTRUM_SAMPLE_RATE  40960, the samples per second of the impulse
                          response that spectrum() transforms (20 Hz a bin)
    __version__           the program's version

Example
    >>> import kest
    >>> vowel = kest.Settings().with_point(1, freq_hz=700, gain_db=20) \
    ...     .with_point(2, enable=True, freq_hz=1200, gain_db=15) \
    ...     .with_wave(freq_hz=120)
    >>> sim = kest.Simulator(vowel)
    >>> sound = sim.blocks(11)          # 44000 samples, about a second
    >>> sound.dtype, sound.shape
    (dtype('int16'), (44000,))
    >>> spectrum = sim.spectrum()
    >>> spectrum.dtype.names
    ('bin', 'frequency_hz', 'level_db', 'x', 'y')
)doc";

// Being a ValueError, it is caught by code that handles refused values from the constructor too.
// The message is cut at ten errors, so a caller that needs them all reads errors.
inline constexpr const char* kSettingsError = R"doc(A settings file that kest-render refuses.

A ValueError whose message is kest-render's, line by line ("name:line: text",
at most ten lines and then how many more); errors holds every error as
(line, text), name the file's name.)doc";

// The sample message has to match what RefusalText in GivenSettings.cpp builds: the index counts
// from 0 and the label from 1, so points[1] is Point2. The echo "digit for digit" rests on the
// text that FlagFrom and NumberFrom keep for an int. The tuple has rise before fall but the check
// takes fall first, so when both are out of range the error names fall.
inline constexpr const char* kSettings =
    R"doc(The settings dialog's values, checked as the dialog checks them on OK.

Settings(points=None, wave=None)

points: five (enable, freq_hz, gain_db), Point1 first.  enable is a bool
        (or 0 or 1), freq_hz 0 to 10000 Hz, gain_db -50 to 50 dB.
wave:   (freq_hz, duty, rise, fall): the source's frequency, 0 to 10000 Hz,
        and duty, rise and fall, 0 to 100 %, which the sound does not use.

Left out, each is a new window's: Point1 enabled at 1000 Hz and 10 dB,
Point2 to Point5 disabled at 0 Hz and 0 dB, the source at 1000 Hz and 50 %.
The dialog checks the fields in its own order (the flags, the five
frequencies, the five gains, then the source's frequency, duty, fall and
rise) and the first one that it refuses raises ValueError, for example
"points[1].gain_db=50.1 (Point2 "Gain (dB)"): out of range; allowed -50 to
50 dB", an int given echoed digit for digit.  A value that is not a finite
number is refused as the dialog refuses text that is not one.  A value of
another type raises TypeError: a flag is a bool or an int, a number an int
or a float but not a bool.  The fields of a disabled point are checked too and
kept, as the dialog keeps them; a simulator that takes the settings drops
them.

Settings are immutable and hashable, compare equal when every value is equal,
and pickle; with_point() and with_wave() give changed copies.)doc";

// Kept to one line because the argument rules stand in the class's own text, kSettings.
inline constexpr const char* kSettingsInit = "Checks and keeps the values; see the class.";

// The order inside each tuple is the one ValuesFrom takes, so the value read here can be passed
// back as points.
inline constexpr const char* kSettingsPoints =
    "The five points, Point1 first, each (enable: bool, freq_hz: float, gain_db: float).";

// Same order as the wave argument, rise before fall, which is not the order in which the dialog
// checks them.
inline constexpr const char* kSettingsWave =
    "The source: (freq_hz, duty, rise, fall), in Hz and percent.";

// The number counts from 1 while refusals count from 0: a bad gain for number 2 is reported as
// points[1].gain_db. None means "left out" here, as PutPoint reads it, whereas a None inside the
// constructor's points raises TypeError.
inline constexpr const char* kWithPoint = R"doc(A copy with point `number` (1 to 5) changed.

with_point(number, *, enable=None, freq_hz=None, gain_db=None): the values
given replace the point's, the rest stay; the result is checked as the
constructor checks.)doc";

// The star makes every argument keyword-only, so duty, rise and fall cannot be swapped by
// position. A None leaves the field as it is, which is how PutWave treats it.
inline constexpr const char* kWithWave = R"doc(A copy with the source changed.

with_wave(*, freq_hz=None, duty=None, rise=None, fall=None): the values given
replace the source's, the rest stay; the result is checked as the
constructor checks.)doc";

// The name only heads the messages, in the "name:line: text" form of kSettingsError: an error on
// the third line of a text without a name begins "<string>:3:". Since every key is optional, an
// empty text gives a new window's settings.
inline constexpr const char* kFromIni =
    R"doc(The settings of a settings file's text, read as kest-render reads it.

from_ini(text, name="<string>"): INI text whose sections [Point1] to
[Point5] (Enable, Freq, Gain) and [Wave] (Freq, Duty, Rise, Fall) fill the
settings dialog of a new window, every key optional; names match whatever
their case, comments start with ';' or '#'.  Anything the dialog would refuse
and anything that is not one of those keys raises SettingsError, with
kest-render's messages, each line headed by name and the line number.)doc";

// Two families of errors come out of one call: OSError when the file cannot be read or is too
// large, and SettingsError, a ValueError, when its contents are refused. A caller that wants to
// survive any bad file has to catch both.
inline constexpr const char* kRead =
    R"doc(The settings of a settings file, read as kest-render reads it.

read(path): the file's bytes (at most a megabyte), then as from_ini() with
the path as the name; "-" is a file of that name, not standard input.  A file
that cannot be read raises the OSError that open() raises for it
(FileNotFoundError, PermissionError, IsADirectoryError, ...), with its errno,
kest-render's reason and the file name; one larger than a megabyte raises
OSError with errno EFBIG.)doc";

// Equality compares every value, a disabled point's too, so those have to be written for the round
// trip to hold. Leaving out a disabled Point3 at 0 Hz and 0 dB loses nothing, because reading
// starts from a new window, which has the same values there.
inline constexpr const char* kToIni =
    R"doc(A settings file of these values, which from_ini() reads back equal.

Every section and key, a disabled point's Freq and Gain too unless they are a
new window's (which kest-render would note as unused); numbers in the shortest
form that reads back as the same value.)doc";

// The signal is one phase and five pairs of states, and the order of calls matters because several
// methods share it. After spectrum() the next block starts from the tail of the impulse response,
// not from rest and not from where the sound stood; OnFft clears all five pairs, those of disabled
// points included, but does not touch the phase.
inline constexpr const char* kSimulator =
    R"doc(One document window's simulation, after OK in its settings dialog.

Simulator(settings=None): a new window that has accepted the settings (a new
window's when None), with its sections at rest and the source at phase 0,
playing.  As in the window, a point that is disabled keeps what it had: the
frequency and gain that Settings gives for it are dropped.

The simulator holds the window's signal: the source's phase and each
section's two state values.  blocks() advances them as playback does;
waveform() takes its 4000 samples from the same signal, as the plot does
while the window plays (the sound then skips that stretch); spectrum()
clears the states and leaves them after its 2048 impulse steps; response(),
coefficients() and sos() change nothing.

Pickling keeps the whole state: what the settings dialog would show and the
signal.  Unpickling builds the simulator anew from them, and refuses with
ValueError naming the field a state that no window holds: a value that the
dialog refuses, a phase outside 0 to 2 pi, a section state that is not
finite or beyond 2^64, another version of the state.)doc";

// Takes what pickling gave and refuses, with ValueError, the states that kSimulator's last
// paragraph lists.
inline constexpr const char* kSimulatorFromState =
    "The simulator of a state that pickling a kest.Simulator gave, checked field by field.";

// None stands for a new window's settings: Point1 alone enabled, at 1000 Hz and 10 dB.
inline constexpr const char* kSimulatorInit = "A new window after OK with these settings.";

// Can differ from the Settings passed in. A disabled Point3 given at 500 Hz shows 0 Hz here, the
// new window's value, because the simulator dropped the 500.
inline constexpr const char* kSimulatorSettings =
    "What the settings dialog would show now: a disabled point with the values it was last "
    "accepted with while enabled.";

// The sections are formed once per block, so a change of settings is heard from a block's start
// and not inside it. Wrapping means that a value of 33000 comes out as 33000 - 65536 = -32536, not
// clipped to 32767. One second takes 44100 / 4000 = 11.025 blocks.
inline constexpr const char* kBlocks =
    R"doc(The next n blocks that the window plays: one int16 array of n * BLOCK_SAMPLES samples.

Each block is computed as a refill computes it (the sections formed from the
settings in force, then 4000 samples from the source through them, each
truncated to 16 bits, wrapping); the phase and the states go on into the next
call.)doc";

// Consumes signal: blocks(1) called afterwards returns the 4000 samples after these, not the same
// ones. To look at a stretch and also hear it, use the sample column or work on a pickled copy.
inline constexpr const char* kWaveform =
    R"doc(What the waveform command computes: the next 4000 samples and their canvas points.

A structured array of 4000 rows, dtype [('index', '<i4'), ('sample', '<i2'),
('x', '<i4'), ('y', '<i4')]: kest-render's --waveform table.  The phase and
the states advance as blocks(1) would.)doc";

// The 181 rows are 90 from 100 to 990 Hz in steps of 10 and 91 from 1000 to 10000 Hz in steps of
// 100, as OnFreqResponse sweeps. At f = f0 the real part is 0 and the imaginary part 1/q, so a
// section's level there is 20 log10(q). OnFreqResponse tests Point1's flag like the others, while
// OnFft runs section 1 regardless; hence the last sentence.
inline constexpr const char* kResponse =
    R"doc(What the frequency response command computes: the sections' analog prototype.

A structured array of 181 rows, dtype [('frequency_hz', '<f8'),
('level_db', '<f8'), ('x', '<i4'), ('y', '<i4')]: each frequency of the
sweep from 100 Hz to 10 kHz, the summed level in dB of the enabled points'
sections there and the canvas point it is drawn at; kest-render's
--response table.  Nothing changes.

Each section's level is that of the analog low-pass
1 / (1 - (f/f0)^2 + j (f/f0)/q) of its row of coefficients():
scipy.signal.freqs([1], [1 / w0**2, inv_q / w0, 1], 2 * pi * f), with
w0 = 2 * pi * f0_hz, gives it to within 1e-12 dB.  The sound's sections,
sos(), are its sampled form, and scipy.signal.sosfreqz(sos(),
fs=SAMPLE_RATE) falls below it toward 10 kHz: at 10 kHz by 0.40 to 0.93 dB
per section that peaks at 1 Hz or above.  An enabled point at 0 Hz adds
-1000 dB at every frequency (its section passes nothing).  As in the window,
a disabled Point1 is left out here, while sos() and the sound keep its
section.)doc";

// Row 0 always has level 0: ComputeFft removes the mean and stores 0 there instead of a computed
// level, so it says nothing about the response at 0 Hz. A level that is not finite is stored as 0
// as well. The wrap in int16 is easy to meet: 40 dB times 1000 is 40000, which becomes -25536.
inline constexpr const char* kSpectrum =
    R"doc(What the FFT command computes: bins 0 to 1000 of the impulse response's spectrum.

A structured array of 1001 rows, dtype [('bin', '<i4'), ('frequency_hz',
'<i4'), ('level_db', '<i2'), ('x', '<i4'), ('y', '<i4')]: the cascade's
impulse response at SPECTRUM_SAMPLE_RATE (40960 samples per second), its
2048-point FFT, each level in whole dB as the command stores it, and its
canvas point; kest-render's --spectrum table.  As the command does, it
clears the section states and leaves them as its 2048 steps left them.

The columns keep the integer types of what the window plots, and numpy's
arithmetic keeps them too: spectrum["level_db"] * 1000 wraps in int16.
Take spectrum["level_db"].astype(float) for arithmetic beyond them.)doc";

// A row's index is not its point number: with only Point1 and Point3 enabled there are two rows,
// whose point column holds 1 and 3. There are two omegas because the spectrum runs its sections at
// 40960 samples per second and the sound at 44100; the b and a columns fit only the latter.
inline constexpr const char* kCoefficients =
    R"doc(The sections that the sound runs and their numbers.

A structured array, dtype [('point', '<i4'), ('peak_hz', '<f8'),
('gain_db', '<f8'), ('gain', '<f8'), ('inv_q', '<f8'), ('f0_hz', '<f8'),
('omega_44100', '<f8'), ('omega_40960', '<f8'), ('b0', '<f8'), ('b1', '<f8'),
('b2', '<f8'), ('a1', '<f8'), ('a2', '<f8')], one row for each section that
takes part (section 1 always, the others while enabled): the point's values,
its derived ones, and the direct-form biquad of the same response at
SAMPLE_RATE (a0 = 1); kest-render's --coefficients table.)doc";

// The constant 1 in the fourth column is a0, which coefficients() leaves out. Section 1 always
// takes part, so n is 1 to 5 and never 0, even with every point disabled.
inline constexpr const char* kSos =
    R"doc(The sound's sections as second-order sections for scipy.signal.

An (n, 6) float64 array, one row [b0, b1, b2, 1, a1, a2] for each row of
coefficients(), for scipy.signal.sosfilt and its kin.  From rest, a signal
through them is the cascade's output before the truncation to 16 bits, up to
rounding.)doc";

// If Point2 plays at 1200 Hz and the new settings disable it at 500 Hz, the 500 is dropped and
// 1200 is what the dialog shows afterwards. Since the signal is not reset, the result depends on
// what was played before; a fresh start needs a new Simulator.
inline constexpr const char* kApply = R"doc(OK in the settings dialog while the window plays.

apply(settings): every enable flag and the source are stored, and each
enabled point with its derived coefficients; a disabled point keeps what it
had.  The phase and the states go on: the next block is the first with the
new sections.)doc";

}  // namespace docs
