# The class protocol of the pure-Python module, which tools/make_pure.py copies
# into pure/tessamir.py ahead of the classes' data. Every class is made by
# `_enumeration` from its tables; `_link` gives a class a method that returns
# members of another class. Each class keeps its tables in the closures of its
# methods, so nothing a caller rebinds (a class attribute, a module attribute)
# changes what the constructor, members() or a link gives.

__doc__ = ""

_NEW = {}  # each class's maker of new members, while the links are installed


def _enumeration(name, texts, attributes, extra_texts=None, properties=(), str_property=None):
    """A closed enumeration class named `name`: the members' display texts in
    index order, the class attributes ({name: index}, in installation order),
    the constructor's extra texts ({text: index}), the read-only properties
    ((name, values in index order), None for the display texts) and the one
    whose values str() gives, where str() does not give the display text."""
    tables = {attribute: texts if values is None else values for attribute, values in properties}
    count = len(texts)
    lookup = {text: index for index, text in enumerate(texts)}
    lookup.update(extra_texts or {})
    longest = max(len(text.encode()) for text in lookup)  # in bytes: a character takes one or more
    order = sorted(range(count), key=lambda index: texts[index].encode())
    rank = tuple(sorted(range(count), key=order.__getitem__))  # each member's place in byte order
    reprs = tuple(f"{name}<{text}>" for text in texts)
    strs = texts if str_property is None else tables[str_property]
    attribute_of = {index: attribute for attribute, index in attributes.items()}
    first_attributed = next(iter(attributes.values()))
    missing = object()

    def bind(value, more, keywords):
        """The one parameter `value` bound from any other call."""
        given = (value is not missing) + len(more)
        if given > 1:
            raise TypeError(f"{name}.__new__() takes 1 positional arguments but {given} were given")
        for key, item in keywords.items():
            if not str.__eq__(key, "value"):
                raise TypeError(f"{name}.__new__() got an unexpected keyword argument '{str.__str__(key)}'")
            if given:
                raise TypeError(f"{name}.__new__() got multiple values for argument 'value'")
            value = item
        if value is missing:
            raise TypeError(f"{name}.__new__() missing 1 required positional argument: 'value'")
        return value

    def rejected(value):
        """The error for a text that names no member. Only str's own methods
        read it, whatever a subclass overrides."""
        length = str.__len__(value)
        if length <= longest:
            str.encode(value)  # a lone surrogate: the codec's error, as for any text that is read
        shown = repr(str.__getitem__(value, slice(200))) + ("..." if length > 200 else "")
        return ValueError(f"{shown} is not a valid {name}")

    def unwritable(attribute):
        if attribute in tables:
            return AttributeError(f"attribute '{attribute}' of 'builtins.{name}' objects is not writable")
        return AttributeError(f"'builtins.{name}' object has no attribute '{attribute}'")

    class Enumeration:
        __slots__ = ("_index",)
        __module__ = "builtins"
        __hash__ = None  # members compare by value and are not hashable

        def __new__(cls, value=missing, /, *more, **keywords):
            if cls is not Enumeration:
                raise TypeError(f"builtins.{name}.__new__({cls!r}): not a subtype of builtins.{name}")
            if more or keywords or value is missing:
                value = bind(value, more, keywords)
            if type(value) is not str:
                if not isinstance(value, str):
                    raise TypeError(f"argument 'value': '{type(value).__qualname__}' object "
                                    "cannot be converted to 'PyString'")
                if str.__len__(value) > longest:
                    raise rejected(value)
                value = str.__str__(value)  # its text, whatever the subclass overrides
            index = lookup.get(value)
            if index is None:
                raise rejected(value)
            return new(index)

        def __init_subclass__(cls, **keywords):
            raise TypeError(f"type 'builtins.{name}' is not an acceptable base type")

        # Members are immutable: no attribute can be set or deleted.
        def __setattr__(self, attribute, value):
            raise unwritable(attribute)

        def __delattr__(self, attribute):
            raise unwritable(attribute)

        def __str__(self):
            return strs[self._index]

        def __repr__(self):
            return reprs[self._index]

        def __len__(self):
            return count

        def __eq__(self, other):
            if type(self) is not Enumeration or type(other) is not Enumeration:
                return NotImplemented
            return self._index == other._index

        def __ne__(self, other):
            if type(self) is not Enumeration or type(other) is not Enumeration:
                return NotImplemented
            return self._index != other._index

        def __lt__(self, other):
            if type(self) is not Enumeration or type(other) is not Enumeration:
                return NotImplemented
            return rank[self._index] < rank[other._index]

        def __le__(self, other):
            if type(self) is not Enumeration or type(other) is not Enumeration:
                return NotImplemented
            return rank[self._index] <= rank[other._index]

        def __gt__(self, other):
            if type(self) is not Enumeration or type(other) is not Enumeration:
                return NotImplemented
            return rank[self._index] > rank[other._index]

        def __ge__(self, other):
            if type(self) is not Enumeration or type(other) is not Enumeration:
                return NotImplemented
            return rank[self._index] >= rank[other._index]

        @staticmethod
        def members():
            return [new(index) for index in range(count)]

        # A member is an immutable value: a copy of it is the member itself.
        def __copy__(self):
            return self

        def __deepcopy__(self, memo):
            return self

        # Pickling names only what the standard library pickles by name:
        # pkgutil.resolve_name("tessamir:<Class>.<attribute>") for a member
        # with a class attribute, and type(sibling)(text) through
        # operator.methodcaller for one without (the sibling being a new member
        # of the first installed attribute). Both are imported at each call.
        def __reduce__(self):
            if type(self) is not Enumeration:
                raise TypeError(f"descriptor '__reduce__' for 'builtins.{name}' objects doesn't apply to a "
                                f"'{type(self).__name__}' object")
            attribute = attribute_of.get(self._index)
            if attribute is not None:
                from pkgutil import resolve_name
                return resolve_name, (f"tessamir:{name}.{attribute}",)
            from operator import methodcaller
            text = texts[self._index]
            build = methodcaller("__class__", text) if "__reduce__" in vars(methodcaller) else rebuild(text)
            return build, (new(first_attributed),)

    Enumeration.__name__ = Enumeration.__qualname__ = name
    rebuild = _Rebuild
    make = object.__new__
    # object's own __setattr__ writes the slot past the class's refusal: under
    # PyPy's JIT, members() made this way takes half the time or less that it
    # takes through the slot's __set__ (bench/pypy.py).
    set_attribute = object.__setattr__

    def new(index):
        member = make(Enumeration)
        set_attribute(member, "_index", index)
        return member

    for method in (Enumeration.members, Enumeration.__copy__, Enumeration.__deepcopy__, Enumeration.__reduce__):
        method.__doc__ = ""
    for attribute, values in tables.items():
        setattr(Enumeration, attribute, property(_reader(values), doc=""))
    for attribute, index in attributes.items():
        setattr(Enumeration, attribute, new(index))
    _NEW[Enumeration] = new
    return Enumeration


class _Rebuild:
    """methodcaller("__class__", text), for an interpreter whose own
    methodcaller pickles its instance dictionary (PyPy's), which another
    interpreter cannot load: called with a member, the member of its class
    with that text; pickled, a call of methodcaller with those arguments."""

    __slots__ = ("text",)

    def __init__(self, text):
        self.text = text

    def __call__(self, sibling):
        return type(sibling)(self.text)

    def __reduce__(self):
        from operator import methodcaller
        return methodcaller, ("__class__", self.text)

    def __repr__(self):
        return f"operator.methodcaller('__class__', {self.text!r})"


def _reader(values):
    def read(self):
        return values[self._index]
    return read


def _link(cls, attribute, target, table):
    """Gives `cls` a method without arguments that returns a new member of
    `target` (table[i], an index) or a new list of them (table[i], a tuple of
    indexes) for the member with index i."""
    new = _NEW[target]
    if all(type(entry) is int for entry in table):
        def method(self):
            return new(table[self._index])
    else:
        def method(self):
            return [new(index) for index in table[self._index]]
    method.__name__ = attribute
    method.__qualname__ = f"{cls.__name__}.{attribute}"
    method.__doc__ = ""
    setattr(cls, attribute, method)
