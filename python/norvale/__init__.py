"""norvale: ISO 286 limits and fits from the libnorvale shared library.

The four exports are functions of this module: `Tolerance(size, grade)`,
`EI(size, letter, grade)`, `ES(size, letter, grade)` and `Info()`.  Sizes are
in millimetres, results in micrometres; letters and grades are texts, str
(ASCII) or bytes: "H", "js", "IT7".

`fit("40 H7/g6")` (or `fit(40, "H7/g6")`) and `limits(40, "H7")` add the four limits of a class and
the clearances of a fit:

    hole:   lower = EI(size, LETTER, grade)    upper = lower + Tolerance(size, grade)
    shaft:  upper = ES(size, letter, grade)    lower = upper - Tolerance(size, grade)
    size limits (mm) = size + deviation / 1000
    maximum clearance = hole upper - shaft lower
    minimum clearance = hole lower - shaft upper     (negative: interference)
    kind: "clearance" if the minimum clearance >= 0, "interference" if the
          maximum clearance <= 0, else "transition"

The library is loaded at the first call: from the path given to
`load_library`, else $NORVALE_LIBRARY, this package's directory, the Python
installation's library directories, the system loader's path.
"""
import pathlib as _pathlib
import re as _re
from typing import NamedTuple as _NamedTuple, Optional as _Optional, Union as _Union

from calvora import _binding
from ._iso286 import GRADES, LETTERS
from ._signatures import EXPORTS as _EXPORTS

__version__ = "1.0.0"

_lib = _binding.Library("norvale", "NORVALE_LIBRARY", _pathlib.Path(__file__).parent,
                        lambda cdll: _binding.configure(cdll, _EXPORTS, {}))
_NAMES = _binding.bind(globals(), _EXPORTS, _lib, {})

# LETTERS: the 28 fundamental-deviation letters (capitals: holes; small:
# shafts); GRADES: the grades a class may name, 01, 0, 1 ... 18.  Both come
# from norvale/iso286.hpp, the list the library and the command-line
# calculator use.


class Zone(_NamedTuple):
    """Tolerance zone of one hole or shaft class at a size; deviations in um, sizes in mm."""
    cls: str            # the class as written, e.g. "H7" or "g6"
    letter: str         # its letter as written: "H", "JS" for holes, "g", "js" for shafts
    grade: str          # "IT6"
    hole: bool          # True for a hole (capital letters), False for a shaft
    upper: float        # upper deviation, um
    lower: float        # lower deviation, um
    tolerance: float    # upper - lower, um
    max_size: float     # size + upper / 1000, mm
    min_size: float     # size + lower / 1000, mm


class Fit(_NamedTuple):
    """A hole and a shaft class at one size, with the clearances (um) and the kind of fit."""
    size: float
    hole: Zone
    shaft: Zone
    max_clearance: float   # hole upper - shaft lower; negative: interference
    min_clearance: float   # hole lower - shaft upper; negative: interference
    kind: str              # "clearance", "transition" or "interference"


def _parse_class(text):
    """(letters as written, "IT" + digits, hole), read as ReadClass in norvale/iso286.hpp reads it."""
    n = len(text) - len(text.lstrip("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
    letters, digits = text[:n], text[n:]
    if not letters or not digits or digits.strip("0123456789"):
        raise ValueError(f"{text!r} is not a tolerance class (a letter and a grade, e.g. H7 or g6)")
    hole = letters[0].isupper()
    if letters != (letters.upper() if hole else letters.lower()):
        raise ValueError(f"{text!r}: write a hole's letters in capitals (JS) and a shaft's in small letters (js)")
    if letters.upper() not in LETTERS:
        raise ValueError(f"unknown fundamental deviation {letters!r} in {text!r} (ISO 286 letters: "
                         + " ".join(LETTERS) + ", small for shafts)")
    if digits not in GRADES:
        raise ValueError(f"unknown grade IT{digits} in {text!r} (ISO 286 grades: 01, 0, 1 ... {GRADES[-1]})")
    return letters, "IT" + digits, hole


def _size(size, caller="limits"):
    s = _binding.real(size, caller, "size")
    if not 0 < s <= 3150:
        raise ValueError(f"size {size} mm is outside the sizes of ISO 286 (above 0 up to 3150 mm)")
    return s


def limits(size: float, cls: str) -> Zone:
    """The zone of one tolerance class, e.g. limits(40, "H7") or limits(40, "g6").

    Raises ValueError for an unknown class or a grade without a standard
    tolerance at that size (IT01 and IT0 above 500 mm).
    """
    s = _size(size)
    if not isinstance(cls, str):
        raise TypeError(f"limits() argument 'cls' must be str, not {type(cls).__name__}")
    letter, grade, hole = _parse_class(cls)
    it = Tolerance(s, grade)
    if not it > 0:
        raise ValueError(f"ISO 286 gives no standard tolerance {grade} at {size} mm")
    # the exports read the letter in capitals (EI takes nothing else)
    if hole:
        lower = EI(s, letter.upper(), grade)
        upper = lower + it
    else:
        upper = ES(s, letter.upper(), grade)
        lower = upper - it
    return Zone(cls, letter, grade, hole, upper, lower, it, s + upper / 1000, s + lower / 1000)


def fit(size: _Union[float, str], classes: _Optional[str] = None) -> Fit:
    """The fit of a hole and a shaft class: fit(40, "H7/g6"), or in one text fit("40 H7/g6"),
    fit("40H7/g6"), fit("40 H7 g6").

    The hole (capital letters) and the shaft (small letters) may come in either
    order.  Raises ValueError for anything else.
    """
    if classes is None:
        if not isinstance(size, str):
            raise TypeError(f"fit() takes a size and the classes, fit(40, 'H7/g6'), or one text, "
                            f"fit('40 H7/g6'); got {type(size).__name__} alone")
        text = size
        m = _re.match(r"\s*(\d+(?:\.\d*)?|\.\d+)\s*(.*)$", text)
        if not m:
            raise ValueError(f"{text!r} does not begin with a size in mm (e.g. 40 H7/g6)")
        s, rest = float(m.group(1)), m.group(2)
    else:
        if isinstance(size, str) or not isinstance(classes, str):
            raise TypeError("fit(size, classes) takes a number and a str, e.g. fit(40, 'H7/g6'); got "
                            f"{type(size).__name__} and {type(classes).__name__}")
        s, rest, text = _size(size, "fit"), classes, f"{size} {classes}"
    parts = [p for p in _re.split(r"[\s/]+", rest) if p]
    if len(parts) != 2:
        raise ValueError(f"a fit is a hole and a shaft class, e.g. 40 H7/g6; got {text!r}")
    a, b = (limits(s, p) for p in parts)
    if a.hole == b.hole:
        raise ValueError(f"a fit pairs a hole (capital letter) with a shaft (small letter); {a.cls} and {b.cls} "
                         f"are both {'holes' if a.hole else 'shafts'}")
    hole, shaft = (a, b) if a.hole else (b, a)
    cmax = hole.upper - shaft.lower
    cmin = hole.lower - shaft.upper
    kind = "clearance" if cmin >= 0 else "interference" if cmax <= 0 else "transition"
    return Fit(s, hole, shaft, cmax, cmin, kind)


load_library, library_path = _binding.public_loaders(_lib, __name__)


exports = tuple(_NAMES)
__all__ = sorted(_NAMES) + ["fit", "limits", "Fit", "Zone", "LETTERS", "GRADES", "load_library",
                            "library_path", "exports"]
