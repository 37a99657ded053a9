"""The native module and the pure one side by side: the same calls, made from
the same seeds, go to both and must end alike (the same type and repr of the
result, or the same exception type and text). Each scenario makes its calls
from a module, so that the two lists are built the same way and compared
label by label."""

import functools
import pickle
import random
import sys

import pytest

from conftest import NATIVE, PURE, native_only
from surface import (COMPARISONS, accepted_texts, classes, display, near_misses, operations, outcome,
                     rejections)

pytestmark = native_only

SEED = 20261213
PROTOCOLS = range(pickle.HIGHEST_PROTOCOL + 1)


def near_miss_texts(module, rng):
    """Every accepted text, and every valid text one byte away from one."""
    calls = []
    for cls in classes(module):
        for text in accepted_texts(cls):
            candidates = [text] + [data.decode() for data in near_misses(text) if is_utf8(data)]
            calls += [(f"{cls.__name__}({candidate!r})", functools.partial(cls, candidate))
                      for candidate in candidates]
    return calls


def is_utf8(data):
    try:
        data.decode()
    except UnicodeDecodeError:
        return False
    return True


# Characters of every width and kind: ASCII, NUL and control, Latin-1, the
# BMP, beyond it, and lone surrogates, which UTF-8 cannot encode.
ALPHABET = list("ABCXYZabcxyz019 -_.") + ["\0", "\x7f", "é", "ß", "€", "ł", "\ufeff", "\U0001F600", "\ud800",
                                           "\udfff"]


def random_texts(module, rng):
    """Random texts around the classes' own: pieces of accepted texts with
    random characters around and inside them, of every length up to past the
    longest text, and a few past the 200 characters an error quotes."""
    calls = []
    for cls in classes(module):
        texts = sorted(accepted_texts(cls))
        longest = max(len(text) for text in texts)
        for _ in range(300):
            base = rng.choice(texts)
            cut = rng.randrange(len(base) + 1)
            noise = "".join(rng.choice(ALPHABET) for _ in range(rng.randrange(4)))
            text = rng.choice([base[:cut] + noise + base[cut:], base[:cut] + noise, noise * rng.randrange(1, 3),
                               "".join(rng.choice(ALPHABET) for _ in range(rng.randrange(longest + 3))),
                               rng.choice(ALPHABET) * rng.choice([longest, longest + 1, 199, 200, 201, 5000])])
            calls.append((f"{cls.__name__}({text!r})", functools.partial(cls, text)))
    return calls


KEYWORDS = ["value", "values", "valu", "Value", "zzz", "name", "a", "", "valuе", "é", "v\0", "\U0001F600"]
VALUES = [3, 2.5, None, b"Buy", bytearray(b"x"), [], ("x",), object(), type, str]


def bad_arguments(module, rng):
    """The rejections every class has, and random mixes of positional
    arguments, keywords sorting before and after "value" (non-ASCII and
    NUL-containing ones too) and values that are not texts."""
    calls = []
    for cls in classes(module):
        calls += rejections(cls)
        text = display(cls.members()[0])
        values = [text, *VALUES, cls.members()[-1], type("Text", (str,), {})(text)]
        for _ in range(60):
            args = tuple(rng.choice(values) for _ in range(rng.choice([0, 0, 1, 1, 2, 3])))
            names = rng.sample(KEYWORDS, rng.choice([0, 1, 1, 2, 3]))
            kwargs = {name: rng.choice(values) for name in names}
            calls.append((f"{cls.__name__}(*{args!r}, **{kwargs!r})", functools.partial(cls, *args, **kwargs)))
    return calls


OTHERS = ["Buy", "", 0, None, 1.5, b"Buy"]


def comparisons(module, rng):
    """Each comparison operator between random members of random classes
    (mostly of one class), and against values that are not members."""
    known = classes(module)
    calls = []
    for _ in range(3000):
        a_class = rng.choice(known)
        b_class = a_class if rng.random() < 0.8 else rng.choice(known)
        a, b = rng.choice(a_class.members()), rng.choice(b_class.members())
        if rng.random() < 0.1:
            b = rng.choice(OTHERS)
        op = rng.choice(COMPARISONS)
        calls.append((f"{op.__name__}({a!r}, {b!r})", functools.partial(op, a, b)))
    return calls


def every_operation(module, rng):
    """Construction in each form, members(), str, repr and len of every
    member, every property and link of every member, pickling, copying and
    the class attributes (surface.operations)."""
    return [call for cls in classes(module) for call in operations(cls)]


# A million calls or more in each implementation: seconds.
SCENARIOS = [pytest.param(near_miss_texts, marks=pytest.mark.slow), random_texts, bad_arguments, comparisons,
             every_operation]


def interpreters_words(result):
    """A result with the interpreter's own name for a class in its messages
    made plain: it names a native class by its full name (builtins.Side)
    where no comparison between the operands is defined."""
    if result[0] == "raises" and "not supported between instances of" in result[2]:
        return result[:2] + (result[2].replace("'builtins.", "'"),)
    return result


def outcomes(module, scenario):
    with pytest.MonkeyPatch.context() as patch:
        patch.setitem(sys.modules, "tessamir", module)  # what pickles and unpickles import
        calls = scenario(module, random.Random(SEED))
        return [label for label, _ in calls], [interpreters_words(outcome(call)) for _, call in calls]


@pytest.mark.parametrize("scenario", SCENARIOS, ids=lambda scenario: scenario.__name__)
def test_both_implementations_end_alike(scenario):
    native_labels, native = outcomes(NATIVE, scenario)
    pure_labels, pure = outcomes(PURE, scenario)
    assert native_labels == pure_labels
    assert len(native) > 100
    differ = [(label, a, b) for label, a, b in zip(native_labels, native, pure) if a != b]
    assert differ == [], f"{len(differ)} of {len(native)} calls differ, first: {differ[:3]}"


def test_class_attributes_and_accessors_are_the_same():
    def surface_of(module):
        return [(cls.__name__, cls.__qualname__, cls.__module__, cls.__doc__,
                 [(name, repr(value)) for name, value in vars(cls).items() if type(value) is cls],
                 sorted(name for name in vars(cls) if not name.startswith("_")))
                for cls in classes(module)]

    assert NATIVE.__all__ == PURE.__all__ and NATIVE.__doc__ == PURE.__doc__
    assert surface_of(NATIVE) == surface_of(PURE)


def test_pickles_are_interchangeable():
    """A member pickles to the same bytes in either implementation, and a
    pickle of either loads in the other as the member (the class attribute
    itself where there is one)."""
    for native_cls, pure_cls in zip(classes(NATIVE), classes(PURE), strict=True):
        shared = {module: {display(v): v for v in vars(cls).values() if type(v) is cls}
                  for module, cls in ((NATIVE, native_cls), (PURE, pure_cls))}
        for native_member, pure_member in zip(native_cls.members(), pure_cls.members(), strict=True):
            for protocol in PROTOCOLS:
                with pytest.MonkeyPatch.context() as patch:
                    data = pickle.dumps(native_member, protocol)
                    patch.setitem(sys.modules, "tessamir", PURE)
                    assert pickle.dumps(pure_member, protocol) == data
                    back = pickle.loads(data)
                assert type(back) is pure_cls and back == pure_member
                assert back is shared[PURE].get(display(back), back)
                again = pickle.loads(data)  # the installed native module
                assert type(again) is native_cls and again == native_member
