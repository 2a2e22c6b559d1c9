#include "entry/frequency_load.h"

#include "entry/impedance.h"
#include "entry/touchstone.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"

namespace zv {

void enterFrequencyAndLoad(Session& s) {
  DesignState& st = s.st;
  for (;;) {
    double f = 0;
    // A frequency of 0 has no wavelength and every reactance divides by
    // omega: it is refused like an out-of-range entry, and so is anything
    // below 1 Hz, where component values leave the range of the reals.
    do {
      readValue(s, f, 0, 100000, "Working Frequency (MHz) = ");
    } while (f < 1e-06);
    st.freq = workingFrequency(f * 1000000);

    s.write("  Load Name Or Type: ");
    st.loadName = (readName(s, 8) + "        ").substr(0, 8);

    const int formatKey = askKeyHere(s, "Input Data in Z or S Format (Z/s) = ");
    st.loadFile.clear();
    st.loadMeasured.clear();
    st.loadParallelEntry = false;
    std::complex<double> typed;
    // 't': the reflection measured, from a one-port file; an empty name
    // types it instead.
    if (formatKey == 't' &&
        enterOnePortFile(s, st.loadRs, st.loadXs, st.loadMeasured, st.loadFile, &typed)) {
      seriesToParallel(st.loadRs, st.loadXs, st.loadRp, st.loadXp);
    } else if (formatKey == 's' || formatKey == 't') {
      enterReflection(s, st.loadRs, st.loadXs, &typed);
      seriesToParallel(st.loadRs, st.loadXs, st.loadRp, st.loadXp);
    } else {
      const int formKey = askKey(s, "Series or Parallel Form (S/p) = ");
      st.loadParallelEntry = formKey == 'p';
      if (formKey == 'p') {
        enterParallelForm(s, st.loadRp, st.loadXp, &typed);
        parallelToSeries(st.loadRp, st.loadXp, st.loadRs, st.loadXs);
      } else {
        enterSeriesForm(s, st.loadRs, st.loadXs, &typed);
        seriesToParallel(st.loadRs, st.loadXs, st.loadRp, st.loadXp);
      }
    }
    st.loadTyped = TypedPort{{st.loadRs, st.loadXs}, typed};
    if (askKey(s, "  Do You Want Change Load Impedance (y/N) = ") != 'y') return;
  }
}

}  // namespace zv
