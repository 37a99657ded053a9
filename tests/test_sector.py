"""The four levels of the sector classification and the links between them."""

import re

import pytest

from conftest import IMPLEMENTATIONS
from surface import attributes

# Each level with the length of its codes in the published classification.
LEVELS = [("Sector", 2), ("IndustryGroup", 4), ("Industry", 6), ("SubIndustry", 8)]

# Upper level, lower level, the method that goes down, the method that goes up.
LINKS = [
    ("Sector", "IndustryGroup", "industry_groups", "sector"),
    ("IndustryGroup", "Industry", "industries", "industry_group"),
    ("Industry", "SubIndustry", "subindustries", "industry"),
]


def published_classification():
    """The published classification, its 2023 revision: {code: entry}. The
    test is skipped where gics is missing."""
    return pytest.importorskip("gics.definitions.d_20230318").definition


def display_text(attribute):
    """The display text of a member from its attribute name."""
    text = attribute.replace("REITs", "ReiTs")
    return "It" + text[2:] if text.startswith("IT") else text


# The names this module writes otherwise than the published classification
# does, by code: its own spellings, which are part of its interface.
OWN_NAMES = {
    "3030": "HouseholdAndPersonalProducts",
    "6010": "EquityRealEstateInvestmentTrusts",
    "101020": "OilGasAndConsumeableFules",
    "402040": "MortgageRealEstateInvestmentTrusts",
    "10102050": "CoalAndConsumeableFuels",
    "20106020": "IndustrialMachinerySuppliesAndComponents",
    "20201070": "DiviersifiedSupportServices",
    "20202010": "HumanResourcesAndEmploymentServices",
    "25504020": "ComputerAndElectronicsretail",
    "40204010": "MortgageRealEstateInvestmentTrusts",
    "40301030": "MultilineInsurance",
}


def published_name(classification, code):
    """The attribute name of a published entry: its words joined, "&" as "And"."""
    if code in OWN_NAMES:
        return OWN_NAMES[code]
    words = re.split(r"[\s,-]+", classification[code]["name"].replace("&", " and "))
    return "".join(word[:1].upper() + word[1:] for word in words if word)


def published(classification, length):
    """The codes of one level of the published classification, in code order."""
    return sorted(code for code in classification if len(code) == length)


@pytest.mark.parametrize("level, length", LEVELS)
def test_members_and_parents_are_the_published_classification(tessamir, level, length):
    # Every published entry is a member, in the published order, under its
    # published parent. A member added beyond this revision is its table
    # row's business alone.
    classification = published_classification()
    name_of = {code: published_name(classification, code) for code in classification}
    cls = getattr(tessamir, level)
    codes = published(classification, length)
    names = list(attributes(cls))
    missing = [name_of[code] for code in codes if name_of[code] not in names]
    assert not missing
    positions = [names.index(name_of[code]) for code in codes]
    assert positions == sorted(positions)
    up = {lower: up for _, lower, _, up in LINKS}.get(level)
    if up is not None:
        members = cls.members()
        parents = [str(getattr(members[i], up)()) for i in positions]
        assert parents == [display_text(name_of[code[:-2]]) for code in codes]


def test_own_names_are_published_codes():
    assert set(OWN_NAMES) <= set(published_classification())


@pytest.mark.parametrize("level", [level for level, _ in LEVELS])
def test_counts(tessamir, level):
    cls = getattr(tessamir, level)
    assert len(cls.members()) == len(attributes(cls)) == len(cls.members()[-1])


@pytest.mark.parametrize("level", [level for level, _ in LEVELS])
def test_display_texts_follow_attribute_names(tessamir, level):
    cls = getattr(tessamir, level)
    members = attributes(cls)
    assert list(members.values()) == cls.members()
    for name, member in members.items():
        assert str(member) == display_text(name)
        assert cls(str(member)) == member


# The attribute names of every implementation's classes, each once.
ATTRIBUTE_FORMS = list(dict.fromkeys(
    (level, name) for module in IMPLEMENTATIONS.values() for level, _ in LEVELS
    for name in attributes(getattr(module, level)) if display_text(name) != name
))


@pytest.mark.parametrize("level, name", ATTRIBUTE_FORMS)
def test_attribute_form_of_a_differing_text_is_rejected(tessamir, level, name):
    with pytest.raises(ValueError):
        getattr(tessamir, level)(name)


# Texts spelled as they are, the member they name, and nearby spellings that
# name nothing.
SPELLINGS = [
    ("Industry", "OilGasAndConsumeableFules", "OilGasAndConsumeableFules",
     ["OilGasAndConsumableFuels", "OilGasAndConsumeableFuels"]),
    ("SubIndustry", "CoalAndConsumeableFuels", "CoalAndConsumeableFuels", ["CoalAndConsumableFuels"]),
    ("SubIndustry", "DiviersifiedSupportServices", "DiviersifiedSupportServices", ["DiversifiedSupportServices"]),
    ("SubIndustry", "HumanResourcesAndEmploymentServices", "HumanResourcesAndEmploymentServices",
     ["HumanResourceAndEmploymentServices"]),
    ("SubIndustry", "HomeFurnishings", "HomeFurnishings", ["Homefurnishings"]),
    ("SubIndustry", "ComputerAndElectronicsretail", "ComputerAndElectronicsretail",
     ["ComputerAndElectronicsRetail"]),
    ("SubIndustry", "HomefurnishingRetail", "HomefurnishingRetail", ["HomeFurnishingRetail"]),
    ("Industry", "ItServices", "ITServices", ["ITServices", "itServices"]),
    ("SubIndustry", "DataCenterReiTs", "DataCenterREITs", ["DataCenterREITs", "DataCenterReits"]),
    ("SubIndustry", "ItConsultingAndOtherServices", "ITConsultingAndOtherServices",
     ["ITConsultingAndOtherServices"]),
    ("Sector", "Energy", "Energy", ["energy", "ENERGY", " Energy", "Energy ", "0", "10", ""]),
]


@pytest.mark.parametrize("level, text, attribute, others", SPELLINGS)
def test_spellings(tessamir, level, text, attribute, others):
    cls = getattr(tessamir, level)
    assert cls(text) == getattr(cls, attribute)
    for other in others:
        with pytest.raises(ValueError):
            cls(other)


@pytest.mark.parametrize("upper, lower, down, up", LINKS)
def test_children_concatenate_to_the_lower_level(tessamir, upper, lower, down, up):
    upper, lower = getattr(tessamir, upper), getattr(tessamir, lower)
    assert [child for parent in upper.members() for child in getattr(parent, down)()] == lower.members()


@pytest.mark.parametrize("upper, lower, down, up", LINKS)
def test_links_agree_both_ways(tessamir, upper, lower, down, up):
    upper, lower = getattr(tessamir, upper), getattr(tessamir, lower)
    for parent in upper.members():
        children = getattr(parent, down)()
        assert children
        for child in children:
            assert type(child) is lower
            assert getattr(child, up)() == parent
    for child in lower.members():
        parent = getattr(child, up)()
        assert type(parent) is upper
        assert child in getattr(parent, down)()


def test_whole_tree_down_and_up(tessamir):
    Sector, SubIndustry = tessamir.Sector, tessamir.SubIndustry
    down = [
        (sector, group, industry, sub)
        for sector in Sector.members()
        for group in sector.industry_groups()
        for industry in group.industries()
        for sub in industry.subindustries()
    ]
    up = [
        (sub.industry().industry_group().sector(), sub.industry().industry_group(), sub.industry(), sub)
        for sub in SubIndustry.members()
    ]
    assert down == up and len(down) == len(SubIndustry.members())


@pytest.mark.parametrize("upper, lower, down, up", LINKS)
def test_links_return_new_objects(tessamir, upper, lower, down, up):
    upper, lower = getattr(tessamir, upper), getattr(tessamir, lower)
    parent = upper.members()[0]
    first, second = getattr(parent, down)(), getattr(parent, down)()
    assert first == second and first is not second and first[0] is not second[0]
    assert first[0] is not getattr(lower, list(attributes(lower))[0])
    child = getattr(lower, list(attributes(lower))[0])
    assert getattr(child, up)() is not getattr(child, up)()
    assert getattr(child, up)() is not getattr(upper, list(attributes(upper))[0])


def ancestors(member):
    chain = []
    for up in ("industry", "industry_group", "sector"):
        if hasattr(member, up):
            member = getattr(member, up)()
            chain.append(member)
    return chain


def member(tessamir, written):
    """The member `written` names: "Level.Attribute" the class attribute,
    "Level('text')" a new member built from its text."""
    level, attribute, text = re.fullmatch(r"(\w+)(?:\.(\w+)|\('(\w+)'\))", written).groups()
    cls = getattr(tessamir, level)
    return getattr(cls, attribute) if attribute else cls(text)


ANCESTORS = [
    ("SubIndustry.RenewableElectricity",
     ["Industry.IndependentPowerAndRenewableElectricityProducers", "IndustryGroup.Utilities", "Sector.Utilities"]),
    ("SubIndustry.MortgageRealEstateInvestmentTrusts",
     ["Industry.MortgageRealEstateInvestmentTrusts", "IndustryGroup.FinancialServices", "Sector.Financials"]),
    ("SubIndustry.Gold", ["Industry.MetalsAndMining", "IndustryGroup.Materials", "Sector.Materials"]),
    ("SubIndustry.DataCenterREITs", ["Industry.SpecializedREITs", "IndustryGroup.EquityRealEstateInvestmentTrusts",
                                     "Sector.RealEstate"]),
    ("Industry.OilGasAndConsumeableFules", ["IndustryGroup.Energy", "Sector.Energy"]),
    ("IndustryGroup('Energy')", ["Sector.Energy"]),
]


@pytest.mark.parametrize("written, chain", [pytest.param(*row, id=row[0]) for row in ANCESTORS])
def test_ancestors(tessamir, written, chain):
    assert ancestors(member(tessamir, written)) == [member(tessamir, link) for link in chain]


@pytest.mark.parametrize("a, b", [
    ("Sector.Energy", "IndustryGroup.Energy"),
    ("IndustryGroup.Banks", "Industry.Banks"),
    ("Industry.ConstructionMaterials", "SubIndustry.ConstructionMaterials"),
    ("Industry.MortgageRealEstateInvestmentTrusts", "SubIndustry.MortgageRealEstateInvestmentTrusts"),
])
def test_same_name_on_two_levels_is_two_members(tessamir, a, b):
    a, b = member(tessamir, a), member(tessamir, b)
    assert str(a) == str(b) and a != b and not a == b


def test_ordering_is_by_display_text(tessamir):
    Industry, Sector, SubIndustry = tessamir.Industry, tessamir.Sector, tessamir.SubIndustry
    assert Sector.Utilities > Sector.RealEstate
    assert not Sector.Energy < Sector.ConsumerStaples
    assert Industry.ITServices > Industry.IndustrialConglomerates
    assert SubIndustry.ITConsultingAndOtherServices > SubIndustry.InternetServicesAndInfrastructure
    assert repr(Industry.ITServices) == "Industry<ItServices>" and str(SubIndustry.TimberREITs) == "TimberReiTs"
